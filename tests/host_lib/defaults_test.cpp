// The host library's defaults: the options record the desktop program fills on
// a first start, its tables and the phoneme sets, checked against the settings'
// default texts and accepted by the engine as they are.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "zav_host.h"

namespace {

// "1,3,3,..." as the settings store writes a list of numbers.
std::vector<std::int32_t> numbers(const std::string& text) {
    std::vector<std::int32_t> out;
    std::istringstream in(text);
    for (std::string piece; std::getline(in, piece, ',');) out.push_back(std::stoi(piece));
    return out;
}

TEST(HostDefaults, TablesMatchTheSettingsDefaultTexts) {
    auto values = zavhost::defaultLetterValues();
    auto points = zavhost::defaultBogglePoints();
    EXPECT_EQ(std::vector<std::int32_t>(values.begin(), values.end()),
              numbers("1,3,3,2,1,4,2,4,1,8,10,1,2,1,1,3,8,1,1,1,1,4,10,10,10,10,"));
    EXPECT_EQ(std::vector<std::int32_t>(points.begin(), points.end()),
              numbers("0,0,1,1,2,3,5,11,11,11,11,11,11,11,11"));
}

TEST(HostDefaults, OptionsRecordHoldsTheFirstStartSettings) {
    ZavParmlist o = zavhost::defaultOptions();
    EXPECT_EQ(o.version, ZAV_INTERFACE_VERSION);
    EXPECT_EQ(o.mainVar, 200003u);
    EXPECT_EQ(o.localVar, 1009u);
    EXPECT_EQ(o.threads, std::max(std::thread::hardware_concurrency(), 1u) + 1);
    EXPECT_EQ(o.phChunkNb, 102400u);
    EXPECT_EQ(o.phChunkNbT, 102400u);
    EXPECT_EQ(o.stackSz, 128u);
    EXPECT_EQ(o.maxResults, 2000u);
    EXPECT_EQ(o.letterValues, zavhost::defaultLetterValues().data());
    EXPECT_EQ(o.tabPoints, zavhost::defaultBogglePoints().data());
    EXPECT_EQ(o.hwndProgress, nullptr);
    EXPECT_EQ(o.callback, nullptr);
    EXPECT_STREQ(o.phonemesChoix, zavhost::phonemeSet(zavhost::PhonemeSet::fine).data());
    EXPECT_STREQ(o.phonemesRef, zavhost::phonemeSet(zavhost::PhonemeSet::fine).data());
    struct Flag {
        const char* name;
        std::uint8_t value, expected;
    } flags[] = {
        {"afficheTailleDico", o.afficheTailleDico, 1},
        {"elimineDoublons", o.elimineDoublons, 1},
        {"verbose", o.verbose, 0},
        {"selAbort", o.selAbort, 1},
        {"dumpVarAbend", o.dumpVarAbend, 1},
        {"dumpVarAbort", o.dumpVarAbort, 0},
        {"traceVars", o.traceVars, 0},
        {"colorerMots", o.colorerMots, 0},
    };
    for (const Flag& f : flags) EXPECT_EQ(f.value, f.expected) << f.name;
}

TEST(HostDefaults, ThreadCountIsProcessorsTimesMultPlusAdd) {
    struct Case {
        unsigned processors;
        int mult, add;
        std::uint32_t expected;
    } cases[] = {
        {4, 1, 1, 5},  {8, 2, 0, 16}, {0, 1, 1, 2},  // an unknown processor count counts as one
        {4, 0, -3, 1},                               // never below one thread
        {2, -1, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zavhost::scriptThreads(c.processors, c.mult, c.add), c.expected)
            << c.processors << " x " << c.mult << " + " << c.add;
}

// The three sets as the settings list them, one character per phoneme.
TEST(HostDefaults, PhonemeSetsAreThe39SymbolsInCp1252) {
    struct Case {
        zavhost::PhonemeSet set;
        const char* spaced;
    } cases[] = {
        {zavhost::PhonemeSet::fine, "é è ê E e a A o O i U u î û â ô ï ÿ ü p t k b d g f v s z H j l r m N n G ' x"},
        {zavhost::PhonemeSet::medium, "é è ê e e a a o O i U u î î â ô ï ÿ ü p t k b d g f v s z H j l r m N n G ' r"},
        {zavhost::PhonemeSet::coarse, "é é e e e a a o o i U u î î â ô i u U p t k b d g f v s z H j l r m N n G ' r"},
    };
    for (const Case& c : cases) {
        std::string utf8;
        for (char ch : std::string(c.spaced))
            if (ch != ' ') utf8 += ch;
        std::string_view set = zavhost::phonemeSet(c.set);
        EXPECT_EQ(set.size(), zavhost::kPhonemeCount) << c.spaced;
        EXPECT_EQ(set, zavhost::utf8ToCp1252(utf8).value()) << c.spaced;
        EXPECT_EQ(set.data()[set.size()], '\0') << c.spaced;
    }
}

// The engine takes the record as it is: a phonetic list loads with the default
// phoneme sets.
TEST(HostDefaults, EngineLoadsAPhoneticListWithTheDefaultSets) {
    test::TempDir dir;
    test::Recorder recorder;
    ZavParmlist o = zavhost::defaultOptions();
    o.callback = recorder.install();
    o.afficheTailleDico = 0;
    ZAV_API* api = GetZAV_I(&o);
    ASSERT_NE(api, nullptr);
    std::string path = dir.write("p.txt", "bo;bo;beau\r\nka;ka;cas\r\nzy;zy;zut\r\n");
    EXPECT_EQ(api->BuildDico(path.c_str(), true), 0);
    EXPECT_TRUE(recorder.boxes.empty()) << recorder.boxes[0].text;
    EXPECT_EQ(api->GetDicWCount(), 3);
    FreeZAV_I(api);
}

}  // namespace
