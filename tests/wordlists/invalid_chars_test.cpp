// The invalid-character table: order of first appearance, word counts, and the
// four actions applied to words.
#include "invalid_chars.h"

#include <gtest/gtest.h>

namespace wordlists {
namespace {

TEST(InvalidCharsTest, RecordsEachCharacterOnceInOrderOfAppearance) {
    InvalidChars table;
    // Only characters that are not valid are recorded: letters, é included, are not.
    for (const Word& w : {Word(U"AB-C"), Word(U"L'A-B"), Word(U"A--B"), Word(U"ABC"), Word(U"é2")}) table.scan(w);
    ASSERT_EQ(table.entries().size(), 3u);
    EXPECT_EQ(table.entries()[0].c, U'-');
    // '-' appears in three words, and a word counts once however many times the character appears
    // in it.
    EXPECT_EQ(table.entries()[0].words, 3u);  // "A--B" counts once
    EXPECT_EQ(table.entries()[1].c, U'\'');
    EXPECT_EQ(table.entries()[2].c, U'2');
    // A newly recorded character's action is removeChar until it is set.
    EXPECT_EQ(table.entries()[2].action, CharAction::removeChar);
    EXPECT_EQ(table.find(U'A'), nullptr);
}

TEST(InvalidCharsTest, AppliesTheActions) {
    struct Case {
        const char* name;
        CharAction dash;
        char32_t replacement;
        std::u32string in;
        std::optional<std::u32string> out;  // nullopt: the word is dropped
    };
    const Case cases[] = {
        {"remove", CharAction::removeChar, 0, U"A-B-C", U"ABC"},
        {"remove all", CharAction::removeChar, 0, U"--", U""},
        {"drop", CharAction::dropWord, 0, U"A-B", std::nullopt},
        {"drop leaves clean words", CharAction::dropWord, 0, U"AB", U"AB"},
        {"replace", CharAction::replace, U'_', U"A-B", U"A_B"},
        {"keep", CharAction::keep, 0, U"A-B", U"A-B"},
        {"other characters follow their own action", CharAction::keep, 0, U"L'A-B", U"LA-B"},
        {"replacement marked to drop", CharAction::replace, U'2', U"A-B", std::nullopt},
    };
    for (const Case& c : cases) {
        InvalidChars table;
        // Every case starts from a fresh table holding '-', '\'' and '2'. The apostrophe keeps its
        // default removal, which the "other characters" case shows.
        table.scan(U"-'2");
        table.setAction(U'-', c.dash, c.replacement);
        table.setAction(U'2', CharAction::dropWord);
        Word w = c.in;
        // The answer is false when the word is dropped. In "replacement marked to drop" the '-' is
        // replaced by '2', whose own action is dropWord, so the word goes.
        bool kept = table.apply(w);
        EXPECT_EQ(kept, c.out.has_value()) << c.name;
        if (kept && c.out) {
            EXPECT_EQ(toUtf8(w), toUtf8(*c.out)) << c.name;
        }
    }
}

TEST(InvalidCharsTest, SetsEveryActionAtOnce) {
    InvalidChars table;
    table.scan(U"a b.c");
    // The one replacement applies to each recorded character, space and dot alike.
    table.setAllActions(CharAction::replace, U'X');
    Word w = U"a b.c";
    ASSERT_TRUE(table.apply(w));
    EXPECT_EQ(toUtf8(w), "aXbXc");
}

}  // namespace
}  // namespace wordlists
