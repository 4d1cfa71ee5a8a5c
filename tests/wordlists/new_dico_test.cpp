// The new-dictionary tool: reading lists, folding, character actions, byte
// order, duplicates and the reference dictionary.
#include "new_dico.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/test_support.h"
#include "word_list.h"

namespace wordlists {
namespace {

// Turns the words into the lines that addLines takes.
std::vector<Word> lines(std::initializer_list<std::u32string> words) { return {words.begin(), words.end()}; }

// As the case names show, the first option keeps duplicates and the second turns the upper-case
// conversion off. With no actions function, each invalid character keeps its default removal.
TEST(NewDicoTest, BuildsSortedDictionaryLines) {
    struct Case {
        const char* name;
        std::vector<Word> input;
        NewDicoOptions options;
        std::function<void(InvalidChars&)> actions;  // none: every character removed
        std::vector<std::string> expected;           // CP1252
    };
    const std::string c99(99, 'C'), c100(100, 'C');
    // A 100-character word is left out while 99 characters pass. In "not a dictionary character",
    // a tab or a character CP1252 lacks drops its word even when every action is keep. Without
    // conversion, order is by byte: E (0x45) < Z < z (0x7A) < é (0xE9).
    const Case cases[] = {
        {"été and ETE become one", lines({U"été", U"ETE"}), {}, nullptr, {"ETE"}},
        {"duplicates kept on demand", lines({U"été", U"ETE"}), {true, false}, nullptr, {"ETE", "ETE"}},
        {"byte order", lines({U"zèbre", U"Zoo", U"abc", U"ABA"}), {}, nullptr, {"ABA", "ABC", "ZEBRE", "ZOO"}},
        {"no conversion: lower case kept, bytes ordered",
         lines({U"é", U"z", U"Z", U"E"}),
         {false, true},
         nullptr,
         {"E", "Z", "z", "\xE9"}},
        {"no conversion: ligature is invalid",
         lines({U"cœur", U"cur"}),
         {false, true},
         [](InvalidChars& t) { t.setAction(U'œ', CharAction::dropWord); },
         {"cur"}},
        {"ligatures spelled out", lines({U"cœur", U"Æ"}), {}, nullptr, {"AE", "COEUR"}},
        {"removed characters", lines({U"aide-mémoire", U"l'île"}), {}, nullptr, {"AIDEMEMOIRE", "LILE"}},
        {"dropped words",
         lines({U"aide-mémoire", U"l'île", U"mot"}),
         {},
         [](InvalidChars& t) { t.setAllActions(CharAction::dropWord); },
         {"MOT"}},
        {"replaced characters",
         lines({U"a-b"}),
         {},
         [](InvalidChars& t) { t.setAction(U'-', CharAction::replace, U'_'); },
         {"A_B"}},
        {"kept characters",
         lines({U"a-b", U"a b"}),
         {},
         [](InvalidChars& t) { t.setAllActions(CharAction::keep); },
         {"A B", "A-B"}},
        {"nothing left", lines({U"--", U"A"}), {}, nullptr, {"A"}},
        {"too long for the engine", lines({std::u32string(100, U'C'), std::u32string(99, U'C')}), {}, nullptr, {c99}},
        {"not a dictionary character",
         lines({U"A\tB", U"Łódź", U"OK"}),
         {},
         [](InvalidChars& t) { t.setAllActions(CharAction::keep); },
         {"OK"}},
    };
    // Each case starts from a fresh tool, and the actions are set only after addLines has filled
    // the character table.
    for (const Case& c : cases) {
        NewDico tool(c.options);
        tool.addLines(c.input);
        if (c.actions) c.actions(tool.invalidChars());
        EXPECT_EQ(tool.build().words, c.expected) << c.name;
    }
}

TEST(NewDicoTest, CountsWhatItLeavesOut) {
    NewDico tool;
    tool.addLines(lines({U"a-b", U"ab", U"AB", U"--", std::u32string(120, U'X'), U"x"}));
    tool.invalidChars().setAction(U'-', CharAction::dropWord);
    // "a-b" and "--" are dropped by their character, the 120 X's are too long, and "ab" folds to a
    // second "AB", counted as a duplicate.
    NewDicoResult r = tool.build();
    EXPECT_EQ(r.words, (std::vector<std::string>{"AB", "X"}));
    EXPECT_EQ(r.droppedByChar, 2u);
    EXPECT_EQ(r.tooLong, 1u);
    EXPECT_EQ(r.duplicates, 1u);
    // the words read stay: another choice of actions builds again from them
    tool.invalidChars().setAction(U'-', CharAction::replace, U'B');
    // With '-' now replaced by 'B', "a-b" gives ABB and "--" gives BB.
    EXPECT_EQ(tool.build().words, (std::vector<std::string>{"AB", "ABB", "BB", "X"}));
}

TEST(NewDicoTest, ReadsFilesOfBothEncodingsAndSkipsEmptyLines) {
    test::TempDir dir;
    NewDico tool;
    // The file holds été, an empty line and bœuf in UTF-8. The empty line is skipped.
    EXPECT_TRUE(tool.addFile(dir.write("a.txt", "\xC3\xA9t\xC3\xA9\n\nb\xC5\x93uf\n")));  // UTF-8
    // A missing file answers false and is not counted among the files.
    EXPECT_FALSE(tool.addFile(dir.path("absent.txt")));
    EXPECT_TRUE(tool.addFile(dir.write("b.txt", "\xE9t\xE9\r\n\r\nmer")));  // CP1252
    EXPECT_EQ(tool.fileCount(), 2u);
    // The four words are été, bœuf, été and mer. The two été fold to one ETE in the build, and œ
    // is spelled out as OE, so no character is invalid.
    EXPECT_EQ(tool.wordCount(), 4u);
    EXPECT_TRUE(tool.invalidChars().entries().empty());
    EXPECT_EQ(tool.build().words, (std::vector<std::string>{"BOEUF", "ETE", "MER"}));
}

TEST(NewDicoTest, LeavesOutTheReferenceWords) {
    // An engine with no dictionary only serves as the reference's host.
    test::Engine engine({});
    std::string ref = engine.dir.writeList("ref.txt", {"CHAT", "CHIEN"});
    NewDico tool;
    tool.addLines(lines({U"chien", U"chat", U"chat", U"loup"}));
    ReferenceDico reference(*engine.api);
    // A failed load answers -1 and leaves the reference unloaded, and an unloaded reference
    // removes nothing.
    EXPECT_EQ(reference.load(engine.dir.path("absent.txt").string()), -1);
    EXPECT_FALSE(reference.loaded());
    EXPECT_EQ(tool.build(&reference).words, (std::vector<std::string>{"CHAT", "CHIEN", "LOUP"}));
    ASSERT_EQ(reference.load(ref), 0);
    NewDicoResult r = tool.build(&reference);
    EXPECT_EQ(r.words, std::vector<std::string>{"LOUP"});
    // inReference counts chat twice and chien once, so it counts lines before duplicates are
    // merged.
    EXPECT_EQ(r.inReference, 3u);
}

// What the tool writes, the engine loads: same words, nothing refused.
TEST(NewDicoTest, OutputLoadsIntoTheEngine) {
    NewDico tool;
    // The build gives ZEBRE, OEUF, ETE (ETE merged in), A, ABCD and YA.
    tool.addLines(lines({U"zèbre", U"Œuf", U"été", U"ETE", U"à", U"abc-d", U"y'a"}));
    NewDicoResult r = tool.build();
    test::Engine engine({});
    std::string path = engine.dir.path("out.txt").string();
    ASSERT_EQ(writeList(path, r.words), WriteStatus::ok);
    // BuildDico answers 0 on success; when it fails, the first box's text is printed.
    ASSERT_EQ(engine->BuildDico(path.c_str(), false), 0)
        << (engine.recorder.boxes.empty() ? "" : engine.recorder.boxes[0].text);
    EXPECT_EQ(engine->GetDicWCount(), int(r.words.size()));
    // The letters of those words, sorted: A B C D E F O R T U Y Z.
    EXPECT_STREQ(engine->GetJeuDeLettres(), "ABCDEFORTUYZ");
    EXPECT_EQ(engine->isDicoNatif(), 0);
}

}  // namespace
}  // namespace wordlists
