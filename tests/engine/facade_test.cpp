// The facade: version check, answers without a dictionary, loads that fail
// and keep the previous dictionary, the busy guard, options and messages.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "dico/qor.h"
#include "support/test_support.h"
#include "zav_host.h"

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
        bool box;  // a message box tells why
    } cases[] = {
        {"missing file", good + ";" + e.dir.path("absent.txt").string(), true},
        {"unsorted", e.dir.writeList("desordre.txt", {"B", "A"}), true},
        {"word too long", e.dir.writeList("long.txt", {std::string(100, 'A')}), true},
        {"corrupt qor", e.dir.write("casse.qor", "\x01\x02\x03\x04\x05"), true},
        {"truncated qor", e.dir.write("coupe.qor", qor.substr(0, qor.size() - 3)), false},
        {"directory", e.dir.path("").string(), true},
        {"no file name", ";;;", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.recorder.clear();
        EXPECT_EQ(e->BuildDico(c.files.c_str(), false), -1);
        EXPECT_EQ(e->GetDicWCount(), 3);
        EXPECT_EQ(e->isDicoOK(), 1);
        EXPECT_EQ(!e.recorder.boxes.empty(), c.box);
    }
    EXPECT_EQ(e->BuildDico(nullptr, false), -1);
    EXPECT_EQ(e->BuildDico(nullptr, true), -1);
    EXPECT_EQ(e->GetDicWCount(), 3);
    char* files = e->GetDicFiles();
    EXPECT_EQ(std::string(files), e.dir.path("dico.txt").string());
    e->FreeDicFiles(files);
    // a phonetic load whose phoneme sets are not 39 characters long
    e.options.phonemesChoix = "abc";
    e->SetOptions(&e.options);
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
    EXPECT_EQ(e->BuildDico2(nullptr), -1);
    EXPECT_EQ(e->BuildDico2(";"), -1);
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
    // nor is the result set replaced under the operation's feet
    ZavParmlist smaller = o;
    smaller.maxResults = 1;
    api->SetOptions(&smaller);
    release = true;
    loader.join();
    char all[] = "", cont[100] = {};
    ASSERT_EQ(api->Explore(all, 1, 99, 0, cont, 0, 0), 0);
    EXPECT_EQ(api->GetResult(0), 2);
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
    EXPECT_EQ(zavhost::cp1252ToUtf8(recorder.boxes[0].title), "Dictionnaires chargés");
    EXPECT_EQ(zavhost::cp1252ToUtf8(recorder.boxes[0].text), "3 mots chargés depuis les dictionnaires suivants\n\n" + path + "\n");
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
        auto cp = zavhost::utf8ToCp1252(line).value();
        return std::find(recorder.logs.begin(), recorder.logs.end(), cp) != recorder.logs.end();
    };
    EXPECT_TRUE(has("dico:: phase 1 terminée"));
    EXPECT_TRUE(has("dico::phase 2 JeuDeLettres = [AB]"));
    EXPECT_TRUE(has("dico:: dictionnaire Dico créé avec 2 mots"));
    EXPECT_TRUE(has("dico:: init terminée, tout OK"));
    FreeZAV_I(api);
}

// Searches answer from the loaded dictionary: every word, in order.
std::vector<std::string> everyWord(test::Engine& e) {
    char all[] = "", cont[100] = {};
    EXPECT_EQ(e->Explore(all, 1, 99, 0, cont, 0, 0), 0);
    return e.results();
}

// The dictionary, result set and callback belong to the library: a second
// engine is refused, told through its own callback, and the first goes on.
TEST(Facade, ASecondEngineIsRefusedAndTheFirstKeepsItsDictionary) {
    test::Engine first({"CHAT", "CHIEN", "RAT"});
    static std::vector<std::string> secondLogs;
    secondLogs.clear();
    ZavParmlist o = first.options;
    o.callback = [](ZavMessage* m) {
        m->status = 0;
        if (m->kind == ZAV_MSG_LOG) secondLogs.emplace_back(zavhost::logText(*m));
    };
    first.recorder.clear();
    EXPECT_EQ(GetZAV_I(&o), nullptr);
    ASSERT_EQ(secondLogs.size(), 1u);
    EXPECT_TRUE(test::contains(secondLogs[0], "FreeZAV_I"));
    EXPECT_TRUE(first.recorder.logs.empty());
    EXPECT_EQ(first->GetDicWCount(), 3);
    EXPECT_EQ(everyWord(first), (std::vector<std::string>{"CHAT", "CHIEN", "RAT"}));
}

// The result set grows with what it holds, so a large capacity costs nothing
// until it is used; one no int can count is refused and the set in place kept.
TEST(Facade, CapacityThatCannotBeHadKeepsTheResultSet) {
    test::Engine e({"A", "B", "C"}, 2);
    ASSERT_EQ(everyWord(e), (std::vector<std::string>{"A", "B"}));
    e.options.maxResults = 3'000'000'000u;
    e->SetOptions(&e.options);
    ASSERT_FALSE(e.recorder.logs.empty());
    EXPECT_TRUE(test::contains(e.recorder.logs.back(), "3000000000")) << e.recorder.logs.back();
    EXPECT_EQ(everyWord(e), (std::vector<std::string>{"A", "B"}));
    for (unsigned capacity : {30'000'000u, 21'691'755u, 3u}) {
        e.recorder.clear();
        e.options.maxResults = capacity;
        e->SetOptions(&e.options);
        EXPECT_TRUE(e.recorder.logs.empty()) << capacity;
        EXPECT_EQ(everyWord(e), (std::vector<std::string>{"A", "B", "C"})) << capacity;
    }
    e->SetOptions(nullptr);
    EXPECT_EQ(e->GetDicWCount(), 3);
}

// Whatever is thrown inside an operation, even by the host's own callback,
// ends as the operation's failure code, and the facade stays usable.
TEST(Facade, NothingThrownReachesTheHost) {
    test::Engine e({"A", "B"});
    static std::vector<std::string> logs;
    static std::uint32_t throwOn = ZAV_MSG_RESULT_TEXT;
    logs.clear();
    e.options.afficheTailleDico = 1;
    e.options.callback = [](ZavMessage* m) {
        m->status = 0;
        if (m->kind == ZAV_MSG_LOG) logs.emplace_back(zavhost::logText(*m));
        if (m->kind == throwOn) throw std::runtime_error("boom");
    };
    e->SetOptions(&e.options);
    char all[] = "", cont[100] = {};
    ASSERT_EQ(e->Explore(all, 1, 99, 0, cont, 0, 0), 0);
    EXPECT_EQ(e->GetResult(1), -2);
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(zavhost::cp1252ToUtf8(logs.back()), "ZAV_API::GetResult : échec (boom)");
    throwOn = ZAV_MSG_MESSAGE_BOX;  // the box that ends a load
    std::string other = e.dir.writeList("autre.txt", {"C"});
    EXPECT_EQ(e->BuildDico(other.c_str(), false), -1);
    EXPECT_EQ(e->GetDicWCount(), 2);
    throwOn = ~0u;
    EXPECT_EQ(e->BuildDico(other.c_str(), false), 0);  // not -3: the failed load let the facade go
    EXPECT_EQ(e->GetDicWCount(), 1);
}

}  // namespace
