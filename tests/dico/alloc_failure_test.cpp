// Allocation failures in the dictionary load, the inverse index and the result
// set: each is reported with its own message and nothing loaded is lost. This
// program's operator new fails on demand for one chosen size, so that the
// failure hits the allocation aimed at.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "dico/dico.h"
#include "globals.h"
#include "platform/log.h"
#include "support/test_support.h"
#include "zav_host.h"

namespace {

std::atomic<std::size_t> failingSize{0};
std::atomic<int> failures{0};

}  // namespace

void* operator new(std::size_t n) {
    if (n != 0 && n == failingSize.load(std::memory_order_relaxed)) {
        ++failures;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Every allocation of `size` bytes fails while this lives.
class FailingSize {
public:
    explicit FailingSize(std::size_t size) {
        failures = 0;
        failingSize = size;
    }
    ~FailingSize() { failingSize = 0; }
    FailingSize(const FailingSize&) = delete;
    FailingSize& operator=(const FailingSize&) = delete;
    int count() const { return failures; }
};

// Sorted words of five letters and more, as many as asked.
std::vector<std::string> manyWords(int n) {
    std::vector<std::string> words;
    for (int i = 0; i < n; ++i) {
        char w[16];
        std::snprintf(w, sizeof w, "W%05d", i);
        words.emplace_back(w);
    }
    return words;
}

bool logged(const test::Recorder& r, const std::string& utf8) {
    std::string line = zavhost::utf8ToCp1252(utf8).value();
    return std::find(r.logs.begin(), r.logs.end(), line) != r.logs.end();
}

// 7999 words take an index of 1000 entries: 8000 bytes.
TEST(AllocationFailure, DictionaryIndex) {
    test::TempDir dir;
    test::Recorder recorder;
    MsgCallBack = recorder.install();
    std::string path = dir.writeList("l.txt", manyWords(7999));
    FailingSize fail(1000 * sizeof(cell*));
    dicoA d({path}, nullptr, false, true, false, nullptr);
    EXPECT_GT(fail.count(), 0);
    EXPECT_FALSE(d.isOK);
    EXPECT_TRUE(logged(recorder, "dico:: ECHEC allocation index pour 8000 octets"));
}

TEST(AllocationFailure, InverseIndex) {
    test::Engine e(manyWords(7999));
    ASSERT_EQ(e->GetDicWCount(), 7999);
    e.recorder.clear();
    {
        FailingSize fail(1000 * sizeof(cell*));
        Dico->build_inverse();
        EXPECT_GT(fail.count(), 0);
    }
    ASSERT_EQ(e.recorder.boxes.size(), 1u);
    EXPECT_EQ(zavhost::cp1252ToUtf8(e.recorder.boxes[0].text),
              "Mémoire insuffisante pour l'index inverse: 8000 octets");
    EXPECT_EQ(e.recorder.boxes[0].title, "Erreur interne");
    EXPECT_EQ(Dico->isfin("00001"), 0);  // no inverse index, and nothing half built
    Dico->build_inverse();
    EXPECT_EQ(Dico->isfin("00001"), 1);
}

// The scanner's solution text holds the letters and one space per depth
// (words are at most as many as letters): 300 letters take 300 + 302 + 1
// characters and a zero.
TEST(AllocationFailure, AnagramSolutionText) {
    test::Engine e({"CHIEN", "CHINE", "NICHE"});
    std::string letters;
    for (int i = 0; i < 60; ++i) letters += "CHIEN";
    e.recorder.clear();
    {
        FailingSize fail(604);
        EXPECT_THROW(
            Dico->anagramme_recherche(nullptr, nullptr, letters.c_str(), "", 1000, 1, 1, 99, nullptr, nullptr, 0),
            FatalError);
        EXPECT_GT(fail.count(), 0);
    }
    EXPECT_TRUE(logged(e.recorder, "dico::anagramme_scanner : échec allocation currentsolution"));
    Dico->anagramme_recherche(nullptr, nullptr, letters.c_str(), "", 1000, 1, 1, 99, nullptr, nullptr, 0);
    EXPECT_EQ(dico::get_anag_nsol(), 62 * 61 / 2);  // 60 words in order, each of three kinds
}

// A result set of capacity 10 starts with one block of 10 x 99 + 1 bytes.
TEST(AllocationFailure, ResultSetOfANewCapacity) {
    test::Engine e({"A", "B", "C"}, 2);
    e.recorder.clear();
    e.options.maxResults = 10;
    {
        FailingSize fail(991);
        e->SetOptions(&e.options);
        EXPECT_GT(fail.count(), 0);
    }
    ASSERT_EQ(e.recorder.boxes.size(), 1u);
    EXPECT_EQ(zavhost::cp1252ToUtf8(e.recorder.boxes[0].text), "Echec création du ResultSet");
    EXPECT_EQ(e.recorder.boxes[0].title, "Erreur interne");
    EXPECT_TRUE(logged(e.recorder, "Resultset::Resultset Echec constructeur"));
    char all[] = "", cont[100] = {};
    ASSERT_EQ(e->Explore(all, 1, 99, 0, cont, 0, 0), 0);
    EXPECT_EQ(e.results(), (std::vector<std::string>{"A", "B"}));
    EXPECT_STREQ(cont, "B");
}

}  // namespace
