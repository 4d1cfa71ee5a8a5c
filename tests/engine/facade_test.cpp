// The facade: version check, answers without a dictionary, loads that fail
// and keep the previous dictionary, the busy guard, options and messages.
#include <gtest/gtest.h>

#include <thread>

#include "dico/qor.h"
#include "platform/cp1252.h"
#include "support/test_support.h"

namespace {

TEST(Facade, AcceptsOnlyInterfaceVersionsOfTheSameMinor) {
    test::Recorder recorder;
    ZavParmlist o = test::defaultOptions(recorder);
    struct Case {
        std::uint32_t version;
        bool accepted;
    } cases[] = {{0x05070000, true}, {0x0507FFFF, true}, {0x05070222, true}, {0x0506FFFF, false}, {0x05080000, false}};
    for (const Case& c : cases) {
        o.version = c.version;
        ZAV_API* api = GetZAV_I(&o);
        EXPECT_EQ(api != nullptr, c.accepted) << std::hex << c.version;
        FreeZAV_I(api);
    }
    FreeZAV_I(nullptr);
}

TEST(Facade, AnswersNothingWithoutADictionary) {
    test::Engine e({});
    EXPECT_EQ(e->GetDicWCount(), 0);
    EXPECT_EQ(e->isDicoOK(), 0);
    EXPECT_EQ(e->isDicoNatif(), 0);
    EXPECT_EQ(e->GetJeuDeLettres(), nullptr);
    EXPECT_EQ(e->GetResult(1), -2);
    EXPECT_EQ(e->SearchWord2("CHAT"), 0);
    auto version = e->GetZAVVersion();
    EXPECT_STREQ(version[0], "5.7.2.34");
    EXPECT_NE(version[1], nullptr);
}

TEST(Facade, FailedLoadsKeepThePreviousDictionary) {
    test::Engine e({"CHAT", "CHIEN", "RAT"});
    ASSERT_EQ(e->GetDicWCount(), 3);
    std::string good = e.dir.writeList("bon.txt", {"A", "B"});
    std::string qorSource = e.dir.writeList("source.txt", {"AB", "CD"});
    ASSERT_EQ(e->CreateFileQor(qorSource.c_str()), 1);
    std::string qor = test::readFile(e.dir.path("source.qor"));
    struct Case {
        const char* name;
        std::string files;
    } cases[] = {
        {"missing file", good + ";" + e.dir.path("absent.txt").string()},
        {"unsorted", e.dir.writeList("desordre.txt", {"B", "A"})},
        {"word too long", e.dir.writeList("long.txt", {std::string(100, 'A')})},
        {"corrupt qor", e.dir.write("casse.qor", "\x01\x02\x03\x04\x05")},
        {"truncated qor", e.dir.write("coupe.qor", qor.substr(0, qor.size() - 3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.recorder.clear();
        EXPECT_EQ(e->BuildDico(c.files.c_str(), false), -1);
        EXPECT_EQ(e->GetDicWCount(), 3);
        EXPECT_EQ(e->isDicoOK(), 1);
        EXPECT_FALSE(e.recorder.boxes.empty());
    }
    char* files = e->GetDicFiles();
    EXPECT_EQ(std::string(files), e.dir.path("dico.txt").string());
    e->FreeDicFiles(files);
    // a phonetic load whose phoneme sets are not 39 characters long
    EXPECT_EQ(e->BuildDico(good.c_str(), true), -1);
    EXPECT_EQ(e->GetDicWCount(), 3);
    // and a good one replaces it, ";" list with empty pieces skipped
    std::string list = ";" + good + ";;" + e.dir.path("source.qor").string() + ";";
    EXPECT_EQ(e->BuildDico(list.c_str(), false), 0);
    EXPECT_EQ(e->GetDicWCount(), 4);
    files = e->GetDicFiles();
    EXPECT_EQ(std::string(files), list);
    e->FreeDicFiles(files);
}

TEST(Facade, ReferenceDictionary) {
    test::Engine e({"CHAT"});
    std::string ref = e.dir.writeList("ref.txt", {"CHIEN", "CHIEN", "LOUP"});
    EXPECT_EQ(e->BuildDico2(ref.c_str()), 0);
    EXPECT_EQ(e->SearchWord2("LOUP"), 1);
    EXPECT_EQ(e->SearchWord2("CHAT"), 0);
    EXPECT_EQ(e->GetDicWCount(), 1);
    EXPECT_EQ(e->BuildDico2(e.dir.path("absent.txt").c_str()), -1);
    EXPECT_EQ(e->SearchWord2("LOUP"), 1);
}

// While one load holds the facade, a second long operation is refused.
TEST(Facade, BusyGuardRefusesASecondLoad) {
    test::Recorder recorder;
    std::atomic<int> boxes{0};
    static std::atomic<bool> release{false};
    static std::atomic<int>* seen = nullptr;
    seen = &boxes;
    ZavParmlist o = test::defaultOptions(recorder);
    o.afficheTailleDico = 1;  // the load ends with a box that waits for us
    o.callback = [](ZavMessage* m) {
        m->status = 0;
        if (m->kind != ZAV_MSG_MESSAGE_BOX) return;
        ++*seen;
        while (!release) std::this_thread::yield();
        m->status = ZAV_ANSWER_OK;
    };
    ZAV_API* api = GetZAV_I(&o);
    test::TempDir dir;
    std::string path = dir.writeList("l.txt", {"A", "B"});
    std::thread loader([&] { EXPECT_EQ(api->BuildDico(path.c_str(), false), 0); });
    while (boxes == 0) std::this_thread::yield();
    EXPECT_EQ(api->BuildDico(path.c_str(), false), -3);
    EXPECT_EQ(api->BuildDico2(path.c_str()), -3);
    release = true;
    loader.join();
    EXPECT_EQ(api->GetDicWCount(), 2);
    EXPECT_EQ(api->BuildDico(path.c_str(), false), 0);
    FreeZAV_I(api);
}

TEST(Facade, LoadSizeBoxAndStopFlags) {
    test::Recorder recorder;
    ZavParmlist o = test::defaultOptions(recorder);
    o.afficheTailleDico = 1;
    ZAV_API* api = GetZAV_I(&o);
    test::TempDir dir;
    std::string path = dir.writeList("l.txt", {"A", "B", "C"});
    ASSERT_EQ(api->BuildDico(path.c_str(), false), 0);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(platform::cp1252ToUtf8(recorder.boxes[0].title), "Dictionnaires chargés");
    EXPECT_EQ(platform::cp1252ToUtf8(recorder.boxes[0].text), "3 mots chargés depuis les dictionnaires suivants\n\n" + path + "\n");
    EXPECT_EQ(recorder.boxes[0].icon, ZAV_ICON_INFO);
    EXPECT_FALSE(api->EmergencyStop(true));
    EXPECT_TRUE(api->EmergencyStop(false));
    api->AddLog("%d mots", 3);
    ASSERT_FALSE(recorder.logs.empty());
    EXPECT_EQ(recorder.logs.back(), "3 mots");
    FreeZAV_I(api);
}

TEST(Facade, VerboseLoadLogsItsPhases) {
    test::Recorder recorder;
    ZavParmlist o = test::defaultOptions(recorder);
    o.verbose = 1;
    ZAV_API* api = GetZAV_I(&o);
    test::TempDir dir;
    std::string path = dir.writeList("l.txt", {"A", "B"});
    ASSERT_EQ(api->BuildDico(path.c_str(), false), 0);
    auto has = [&](const std::string& line) {
        auto cp = platform::utf8ToCp1252(line).value();
        return std::find(recorder.logs.begin(), recorder.logs.end(), cp) != recorder.logs.end();
    };
    EXPECT_TRUE(has("dico:: phase 1 terminée"));
    EXPECT_TRUE(has("dico::phase 2 JeuDeLettres = [AB]"));
    EXPECT_TRUE(has("dico:: dictionnaire Dico créé avec 2 mots"));
    EXPECT_TRUE(has("dico:: init terminée, tout OK"));
    FreeZAV_I(api);
}

}  // namespace
