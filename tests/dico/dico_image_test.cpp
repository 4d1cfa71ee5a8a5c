// Dictionary images in the cache: made by a large load and used by the next
// one; refused and made again when the list changed or the image is cut
// short, damaged or made for other files; sound when two processes load at
// once.
#include "dico/dico_image.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dico/dico.h"
#include "dico_checks.h"
#include "support/test_support.h"

namespace {

class DicoImageTest : public ::testing::Test {
protected:
    DicoImageTest() {
        const char* old = std::getenv("XDG_CACHE_HOME");
        if (old != nullptr) previous = old;
        setenv("XDG_CACHE_HOME", dir.path("cache").c_str(), 1);
        words = test::generatedWords("ABCDEFGHIJKLMNOPQRSTUVWXYZ", dicoimage::kMinWords + 10000, 11);
        list = dir.writeList("liste.txt", words);
    }
    ~DicoImageTest() override {
        if (previous.empty())
            unsetenv("XDG_CACHE_HOME");
        else
            setenv("XDG_CACHE_HOME", previous.c_str(), 1);
    }

    std::unique_ptr<dicoA> load(const std::string& path) const {
        return std::make_unique<dicoA>(std::vector<std::string>{path}, nullptr, false, true, false, nullptr);
    }
    std::unique_ptr<dicoA> load() const { return load(list); }
    std::string image(const std::string& path) const {
        return dicoimage::imagePath(dicoimage::loadKey({path}, false, true, ""));
    }
    std::string image() const { return image(list); }

    // A load that ignores what is in the cache, is whole, and leaves an
    // image that the next load takes. (An image goes to the address it was
    // made at, so a process holds one dictionary from it at a time.)
    void expectRebuilt(const std::vector<std::string>& expected) {
        auto rebuilt = load();
        ASSERT_TRUE(rebuilt->isOK);
        EXPECT_FALSE(rebuilt->fromImage());
        test::expectCellsAgree(*rebuilt, expected, std::vector<int>(expected.size(), 1));
        rebuilt.reset();
        auto again = load();
        EXPECT_TRUE(again->fromImage());
        test::expectCellsAgree(*again, expected, std::vector<int>(expected.size(), 1));
    }

    test::TempDir dir;
    std::string previous;
    std::vector<std::string> words;
    std::string list;
};

TEST_F(DicoImageTest, MadeByTheFirstLoadAndTakenByTheNext) {
    auto first = load();
    ASSERT_TRUE(first->isOK);
    EXPECT_FALSE(first->fromImage());
    ASSERT_TRUE(std::filesystem::exists(image()));
    std::string alphabet = first->JeuDeLettres;
    int vecWords = first->vecWords;
    // While the first holds the image's address, another load of the same
    // files is made in full.
    auto meanwhile = load();
    EXPECT_FALSE(meanwhile->fromImage());
    test::expectCellsAgree(*meanwhile, words, std::vector<int>(words.size(), 1));
    first.reset();
    auto second = load();
    ASSERT_TRUE(second->isOK);
    EXPECT_TRUE(second->fromImage());
    EXPECT_EQ(second->JeuDeLettres, alphabet);
    EXPECT_EQ(second->vecWords, vecWords);
    EXPECT_FALSE(second->isNatif);
    test::expectCellsAgree(*second, words, std::vector<int>(words.size(), 1));
    EXPECT_EQ(second->ismot(words[1234]), 1);
    second->build_inverse();
    std::string last = words.back();
    EXPECT_EQ(second->isfin(last.substr(last.size() - 3)), 1);
}

TEST_F(DicoImageTest, SmallLoadsMakeNone) {
    auto small = load(dir.writeList("petit.txt", {"CHAT", "CHIEN"}));
    ASSERT_TRUE(small->isOK);
    EXPECT_FALSE(std::filesystem::exists(image(dir.path("petit.txt").string())));
}

TEST_F(DicoImageTest, ChangedListIsLoadedAgain) {
    load();
    std::vector<std::string> more = words;
    more.push_back("ZZZZZZZZZZZZZZZZ");
    dir.writeList("liste.txt", more);
    expectRebuilt(more);
}

TEST_F(DicoImageTest, DamagedOrForeignImagesAreRefused) {
    std::string other =
        dir.writeList("autre.txt", test::generatedWords("ABCDEFGHIJKLMNOPQRSTUVWXYZ", dicoimage::kMinWords + 5000, 5));
    load(other);
    ASSERT_TRUE(std::filesystem::exists(image(other)));
    struct Case {
        const char* name;
        void (*damage)(const std::string& image, const std::string& foreign);
    } cases[] = {
        {"cut short", [](const std::string& f,
                         const std::string&) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); }},
        {"one byte changed",
         [](const std::string& f, const std::string&) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekg(std::streamoff(std::filesystem::file_size(f) / 3));
             char c = char(io.get());
             io.seekp(std::streamoff(std::filesystem::file_size(f) / 3));
             io.put(char(c ^ 0x10));
         }},
        {"header changed",
         [](const std::string& f, const std::string&) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(8);
             io.put('\x7F');
         }},
        {"made for other files",
         [](const std::string& f, const std::string& foreign) {
             std::filesystem::copy_file(foreign, f, std::filesystem::copy_options::overwrite_existing);
         }},
        {"not an image",
         [](const std::string& f, const std::string&) {
             std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(70000, 'x');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        ASSERT_TRUE(std::filesystem::exists(image()));
        c.damage(image(), image(other));
        expectRebuilt(words);
    }
}

// Both write an image at the same time: each gets a whole dictionary, and the
// image left behind is whole.
TEST_F(DicoImageTest, TwoProcessesLoadingAtOnce) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::filesystem::remove(image());
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                char start;
                close(go[1]);
                if (read(go[0], &start, 1) != 0) _exit(3);  // the parent's end closes: both start
                auto d = load();
                bool whole = d->isOK && d->nWords == int(words.size());
                std::size_t i = 0;
                for (const cell* c = d->first(); whole && c != nullptr; c = c->next, ++i)
                    whole = i < words.size() && words[i] == c->word();
                _exit(whole && i == words.size() ? 0 : 1);
            }
        }
        close(go[0]);
        close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        auto after = load();
        EXPECT_TRUE(after->fromImage());
        test::expectCellsAgree(*after, words, std::vector<int>(words.size(), 1));
    }
}

}  // namespace
