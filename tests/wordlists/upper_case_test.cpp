// The tools' upper-case conversion and valid characters, checked against the
// engine's own automatic upper-casing so that the two foldings never part.
#include "upper_case.h"

#include <gtest/gtest.h>

#include "dico/dico.h"
#include "support/test_support.h"

namespace wordlists {
namespace {

TEST(UpperCaseTest, FoldsAccentsAndSpellsLigatures) {
    struct Case {
        std::u32string in, out;
    };
    const Case cases[] = {
        {U"été", U"ETE"},      {U"Ça", U"CA"},        {U"cœur", U"COEUR"},
        {U"ŒUVRE", U"OEUVRE"}, {U"æther", U"AETHER"}, {U"Æ", U"AE"},
        {U"ÿ", U"Y"},          {U"Ã", U"Ã"},          {U"aide-mémoire", U"AIDE-MEMOIRE"},
        {U"l'île", U"L'ILE"},  {U"x2", U"X2"},        {U"Ÿ", U"Ÿ"},
    };
    for (const Case& c : cases) {
        Word w = c.in;
        toUpperCase(w);
        EXPECT_EQ(toUtf8(w), toUtf8(c.out)) << toUtf8(c.in);
    }
}

TEST(UpperCaseTest, ValidCharactersAreLettersOfTheConversionTable) {
    for (char32_t c : std::u32string(U"azAZéÉçÇñÿÝìÌ")) EXPECT_TRUE(isValidChar(c)) << unsigned(c);
    for (char32_t c : std::u32string(U"09 -'.œŒæÆÃŸ\t_€")) EXPECT_FALSE(isValidChar(c)) << unsigned(c);
}

// Every CP1252 character folds as the engine's AutoUpr folds it (ligatures
// apart, which the engine leaves alone).
TEST(UpperCaseTest, AgreesWithTheEngine) {
    test::TempDir dir;
    std::string list = dir.writeList("d.txt", {"A", "B"});
    dicoA dico({list}, nullptr, false, true, false, nullptr);
    ASSERT_TRUE(dico.isOK);
    for (int b = 1; b < 256; ++b) {
        Word w = fromCp1252(std::string(1, char(b)));
        if (w == U"œ" || w == U"Œ" || w == U"æ" || w == U"Æ") continue;
        char engine[2] = {char(b), 0};
        dico.AutoUpr(engine);
        toUpperCase(w);
        EXPECT_EQ(toCp1252(w), std::optional<std::string>(engine)) << b;
    }
}

}  // namespace
}  // namespace wordlists
