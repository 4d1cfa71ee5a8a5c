// Loading word lists into the in-memory dictionary: line ends, merge of
// several files, rejected input, index, alphabet, vectors and lookups.
#include "dico/dico.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "dico/dicfile.h"
#include "dico_checks.h"
#include "platform/log.h"
#include "support/test_support.h"
#include "zav_host.h"

namespace {

// Keeps the message recorder next to the dictionary so the boxes raised while the constructor runs
// can still be read afterwards; `d` is declared after `recorder`, so it is destroyed first.
struct Loaded {
    test::Recorder recorder;
    std::unique_ptr<dicoA> d;
    // Walks the cells in list order from `first()` through `next` until nullptr, so the result is
    // the dictionary's stored order.
    std::vector<std::string> words() const {
        std::vector<std::string> out;
        for (const cell* c = d->first(); c != nullptr; c = c->next) out.emplace_back(c->word());
        return out;
    }
    std::vector<int> numbers() const {
        std::vector<int> out;
        // Collects each cell's file number. The merge checks expect it to be the file's 1-based
        // position in the path list, so `a` gives 1 and `b` gives 2.
        for (const cell* c = d->first(); c != nullptr; c = c->next) out.push_back(c->dicNum);
        return out;
    }
};

// With `doublons` true, a word that appears more than once is kept once; with false, every copy
// stays, as the CHAT case below shows.
std::unique_ptr<Loaded> load(const std::vector<std::string>& paths, bool doublons = true) {
    auto l = std::make_unique<Loaded>();
    // `MsgCallBack` is global, so the callback must be installed before the constructor runs,
    // which is when load errors are reported. Each call to load replaces it, so an older Loaded no
    // longer receives messages.
    MsgCallBack = l->recorder.install();
    l->d = std::make_unique<dicoA>(paths, nullptr, false, doublons, false, nullptr);
    return l;
}

// Word files are read as single-byte CP1252, so accented literals are converted before they are
// written or compared; the result is dereferenced without a check.
std::string cp(const char* utf8) { return *zavhost::utf8ToCp1252(utf8); }

// CR, LF and CRLF each end a word, and a final line with no ending still counts; tabs and other
// control bytes inside a line are dropped, so "A\tB" reads as AB.
TEST(DicoLoad, LineEnds) {
    test::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> words;
    } cases[] = {
        {"cr", "AB\rCD\rEF\r", {"AB", "CD", "EF"}},
        {"crlf", "AB\r\nCD\r\nEF\r\n", {"AB", "CD", "EF"}},
        {"lf", "AB\nCD\nEF\n", {"AB", "CD", "EF"}},
        {"no final end", "AB\r\nCD\r\nEF", {"AB", "CD", "EF"}},
        {"accented last line", "AB\r\n" + cp("ÉTÉ"), {"AB", cp("ÉTÉ")}},
        {"other controls skipped",
         "A\tB\r\nC\x01"
         "D\r\n",
         {"AB", "CD"}},
        {"empty first line, doublons removed", "\r\nAB\r\n", {"AB"}},
    };
    // Every case rewrites the same l.txt file, and SCOPED_TRACE names the case that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = load({dir.write("l.txt", c.bytes)});
        ASSERT_TRUE(l->d->isOK);
        EXPECT_EQ(l->words(), c.words);
        // `nWords` must follow the kept list, so it also counts after duplicates are removed.
        EXPECT_EQ(l->d->nWords, int(c.words.size()));
    }
    // With duplicates kept, the empty first line survives as an empty word ahead of AB. Later in a
    // file, an empty line is rejected as out of order, as the next test shows.
    auto kept = load({dir.write("l.txt", "\r\nAB\r\n")}, false);
    EXPECT_EQ(kept->words(), (std::vector<std::string>{"", "AB"}));
}

// Each rejected file gives exactly one box titled Erreur. The text is converted back to UTF-8
// before comparing because it contains é.
TEST(DicoLoad, RejectedInputShowsTheMessage) {
    test::TempDir dir;
    // 150 characters exceed the limit; the message quotes only the first 100 of them while stating
    // a maximum of 99.
    std::string longLine(150, 'A');
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"unsorted", "ABC\r\nABB\r\n", "Séquence invalide : \"ABB\" < \"ABC\"\n"},
        {"empty line inside", "AB\r\n\r\nCD\r\n", "Séquence invalide : \"\" < \"AB\"\n"},
        {"150 characters", "A\r\n" + longLine + "\r\n", "Mot trop long (max 99) : \"" + std::string(100, 'A') + "\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = load({dir.write("l.txt", c.bytes)});
        EXPECT_FALSE(l->d->isOK);
        ASSERT_EQ(l->recorder.boxes.size(), 1u);
        EXPECT_EQ(zavhost::cp1252ToUtf8(l->recorder.boxes[0].text), c.message);
        EXPECT_EQ(l->recorder.boxes[0].title, "Erreur");
    }
    // The missing-file message quotes the path exactly as it was passed and carries the error
    // icon.
    auto missing = load({dir.path("absent.txt").string()});
    EXPECT_FALSE(missing->d->isOK);
    ASSERT_EQ(missing->recorder.boxes.size(), 1u);
    EXPECT_EQ(missing->recorder.boxes[0].text,
              "Fichier dictionnaire \"" + dir.path("absent.txt").string() + "\" introuvable ou invalide");
    EXPECT_EQ(missing->recorder.boxes[0].icon, ZAV_ICON_ERROR);
}

// Nothing to read is a missing file: a directory opens but reads as nothing,
// and a list without a name would load as an empty dictionary.
TEST(DicoLoad, NoFileToReadIsReportedAsMissing) {
    test::TempDir dir;
    std::string good = dir.writeList("l.txt", {"A"});
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string shown;
    } cases[] = {
        {"directory", {dir.path("").string()}, dir.path("").string()},
        {"directory after a good file", {good, dir.path(".").string()}, dir.path(".").string()},
        {"no file name", {}, ""},
    };
    // The box quotes the path that could not be read, even when a good file comes before it; with
    // no path at all, the quoted name is empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = load(c.files);
        EXPECT_FALSE(l->d->isOK);
        ASSERT_EQ(l->recorder.boxes.size(), 1u);
        EXPECT_EQ(l->recorder.boxes[0].text, "Fichier dictionnaire \"" + c.shown + "\" introuvable ou invalide");
        EXPECT_EQ(l->recorder.boxes[0].icon, ZAV_ICON_ERROR);
    }
}

// A file whose words sort after the end marker of a finished file ("\xFF\xFF")
// must not bring the finished file back into the merge.
TEST(DicoMerge, AFinishedFileIsNeverPickedAgain) {
    test::TempDir dir;
    std::string a = dir.write("a.txt", "A\r\n");
    std::string b = dir.write("b.txt", "B\r\n\xFF\xFF\xFF\r\n");
    DicReaders readers;
    // Each reader reads its first word before it is added, so `Smallest` compares current words
    // from the start.
    for (int number : {1, 2}) {
        auto reader = makeReader(number == 1 ? a : b, number);
        reader->ReadWord();
        readers.add(std::move(reader));
    }
    std::vector<std::pair<int, std::string>> picked;
    // The cap of ten steps keeps the loop finite whatever `Smallest` returns.
    for (int step = 0; step < 10 && readers.isAnyNotEmpty(); ++step) {
        dicfile* r = readers.Smallest();
        ASSERT_NE(r, nullptr);
        picked.emplace_back(r->number, r->word);
        // Once a.txt has given "A", its next read finishes it. b's "\xFF\xFF\xFF" sorts after the
        // end marker, yet b must be the reader picked.
        r->ReadWord();
    }
    ASSERT_EQ(picked, (std::vector<std::pair<int, std::string>>{{1, "A"}, {2, "B"}, {2, "\xFF\xFF\xFF"}}));
    // When every reader is finished, `Smallest` returns nullptr.
    EXPECT_EQ(readers.Smallest(), nullptr);
    // No word repeats across the two files, so both duplicate modes must give the same list and
    // numbers.
    for (bool doublons : {true, false}) {
        auto l = load({a, b}, doublons);
        ASSERT_TRUE(l->d->isOK) << doublons;
        EXPECT_EQ(l->words(), (std::vector<std::string>{"A", "B", "\xFF\xFF\xFF"})) << doublons;
        EXPECT_EQ(l->numbers(), (std::vector<int>{1, 2, 2})) << doublons;
    }
}

// CHAT is in both files. When duplicates are removed, the kept copy carries number 1; when they
// are kept, file 1's copy comes before file 2's.
TEST(DicoLoad, MergesFilesInOrderWithTheirNumbers) {
    test::TempDir dir;
    std::string a = dir.writeList("a.txt", {"BAC", "CHAT", "RAT"});
    std::string b = dir.writeList("b.txt", {"ABC", "CHAT", "ZOO"});
    auto once = load({a, b});
    EXPECT_EQ(once->words(), (std::vector<std::string>{"ABC", "BAC", "CHAT", "RAT", "ZOO"}));
    EXPECT_EQ(once->numbers(), (std::vector<int>{2, 1, 1, 1, 2}));
    auto twice = load({a, b}, false);
    EXPECT_EQ(twice->words(), (std::vector<std::string>{"ABC", "BAC", "CHAT", "CHAT", "RAT", "ZOO"}));
    EXPECT_EQ(twice->numbers(), (std::vector<int>{2, 1, 1, 2, 1, 2}));
}

// One index entry per started block of eight words: 7 gives 1, 8 gives 2, 17 gives 3. Every word
// must still be found, including those at block edges.
TEST(DicoLoad, SparseIndexSize) {
    test::TempDir dir;
    for (int n : {7, 8, 17}) {
        std::vector<std::string> words;
        for (int i = 0; i < n; ++i) words.push_back(std::string(1, char('A' + i)));
        auto l = load({dir.writeList("l.txt", words)});
        EXPECT_EQ(l->d->nIndex, n / 8 + 1) << n;
        for (const auto& w : words) EXPECT_EQ(l->d->ismot(w), 1) << w;
    }
}

// `JeuDeLettres` lists the distinct letters in sorted order: CHAT and ETE give ACEHT.
TEST(DicoLoad, AlphabetAndNativeCase) {
    test::TempDir dir;
    auto caps = load({dir.writeList("c.txt", {"CHAT", "ETE"})});
    EXPECT_STREQ(caps->d->JeuDeLettres, "ACEHT");
    EXPECT_FALSE(caps->d->isNatif);
    // 32 bytes hold either typed string with its terminator.
    char typed[32];
    std::strcpy(typed, cp("été œil").c_str());
    caps->d->AutoUpr(typed);
    EXPECT_EQ(std::string(typed), cp("ETE œIL"));  // œ is not in the folding table

    // In signed char order É is negative, so it sorts before E and T. An accented letter in the
    // list makes `isNatif` true, and then `AutoUpr` leaves lowercase input as typed.
    auto accented = load({dir.writeList("a.txt", {"E", "T", cp("É")})});
    EXPECT_EQ(std::string(accented->d->JeuDeLettres), cp("É") + "ET");  // signed order: accents first
    EXPECT_TRUE(accented->d->isNatif);
    std::strcpy(typed, "chat");
    accented->d->AutoUpr(typed);
    EXPECT_STREQ(typed, "chat");
}

TEST(DicoLoad, LetterVectorsAndRunLists) {
    test::TempDir dir;
    auto l = load({dir.writeList("l.txt", {"ABRACADABRA", "EEEEE"})});
    // With one 64-bit word per vector, `bits[0]` and the single-element `v` below hold the whole
    // vector.
    ASSERT_EQ(l->d->vecWords, 1);
    const cell* abra = l->d->first();
    // `sorted()` gives the word's letters in alphabet order, with repeats.
    EXPECT_STREQ(abra->sorted(), "AAAAABBCDRR");
    // alphabet ABCDER: A five times (coded as four), B twice, C, D, R twice
    EXPECT_EQ(abra->bits[0] >> 40, 0xFC88'0CULL);
    // Codes are 1-based positions in ABCDER: A=1, B=2, C=3, D=4, R=6. E (5) is absent from
    // ABRACADABRA.
    EXPECT_EQ(std::vector<int>(abra->letterCodes(), abra->letterCodes() + 5), (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(std::vector<int>(abra->letterCounts(), abra->letterCounts() + 5), (std::vector<int>{5, 2, 1, 1, 2}));
    const cell* e = abra->next;
    EXPECT_EQ(e->bits[0] >> 40, 0x0000'F0ULL);

    std::uint64_t v[1];
    char letters[16];
    // Rebuilds the vector and the letter string from the codes and counts alone; the vector comes
    // out as the bitwise complement of the stored `bits`.
    l->d->setBits64(abra->letterCodes(), abra->letterCounts(), v, letters);
    EXPECT_STREQ(letters, "AAAAABBCDRR");
    EXPECT_EQ(~v[0], abra->bits[0]);
    std::uint8_t codes[16], counts[16];
    char sorted[16];
    int jokers = 0;
    l->d->setWordBits64("BRA?Z?", v, sorted, codes, counts, jokers, false);
    EXPECT_EQ(jokers, 2);
    EXPECT_STREQ(sorted, "??ABRZ");
    EXPECT_EQ(v[0] >> 40, 0x8800'08ULL);
}

// The loads below are large enough to be filled by two threads, so the cells
// on both sides of the split are seen.
TEST(DicoLoad, LargeLoadsFillEveryCellFromItsWord) {
    test::TempDir dir;
    std::string wide;  // more than 64 letters: digits, capitals, small letters, accents
    // The ASCII range '0'..'z' filtered by `isalnum` gives 10 digits, 26 capitals and 26 small
    // letters; with 5 accents that makes 67 letters.
    for (int ch = '0'; ch <= 'z'; ++ch)
        if (std::isalnum(ch)) wide += char(ch);
    wide += cp("éèàçÉ");
    struct Case {
        const char* name;
        std::string letters;
    } cases[] = {{"capitals and accents", "ABCDEFGHIJKLMNOPQRSTUVWXYZ" + cp("ÉÈÀ")}, {"wide alphabet", wide}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> first = test::generatedWords(c.letters, 30000, 7),
                                 second = test::generatedWords(c.letters, 9000, 8);
        auto l = load({dir.writeList("a.txt", first), dir.writeList("b.txt", second)});
        ASSERT_TRUE(l->d->isOK);
        std::vector<std::pair<std::string, int>> merged;
        for (const auto& w : first) merged.emplace_back(w, 1);
        for (const auto& w : second) merged.emplace_back(w, 2);
        // `stable_sort` keeps file 1's entry ahead of an equal word from file 2, and `unique`
        // keeps the first one, so a shared word is expected with number 1.
        std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        merged.erase(
            std::unique(merged.begin(), merged.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
            merged.end());
        std::vector<std::string> words;
        std::vector<int> numbers;
        for (const auto& [w, n] : merged) {
            words.push_back(w);
            numbers.push_back(n);
        }
        test::expectCellsAgree(*l->d, words, numbers);
    }
}

// The alphabet of a phonetic load is made of the chosen symbols.
TEST(DicoPhonetic, LargeLoadKeysUseTheChosenSymbols) {
    test::TempDir dir;
    test::Recorder recorder;
    MsgCallBack = recorder.install();
    std::string ref = "abcdefghijklmnopqrstuvwxyz0123456789+-=";
    std::string choix = ref;
    // Index 4 of `ref` is 'e', so every e in a key is read as a; the alphabet then lacks e, giving
    // "abcdfghij".
    choix[4] = 'a';  // "e" sounds merge into "a"
    std::vector<std::string> keys = test::generatedWords("abcdefghij", 25000, 3), lines, mapped;
    for (const std::string& k : keys) {
        // Each line has three fields separated by ';'. The first field becomes the key after
        // mapping, and the third is the word returned by `get_mota`.
        lines.push_back(k + ";" + std::string(k.size(), 'x') + ";" + k);
        std::string m = k;
        std::replace(m.begin(), m.end(), 'e', 'a');
        mapped.push_back(m);
    }
    dicoP d({dir.writeList("p.txt", lines)}, nullptr, false, true, false, nullptr, choix, ref);
    ASSERT_TRUE(d.isOK);
    EXPECT_STREQ(d.JeuDeLettres, "abcdfghij");
    test::expectCellsAgree(d, mapped, std::vector<int>(mapped.size(), 1));
    // `get_mota` returns the third field as written, so it matches the unmapped key.
    EXPECT_STREQ(d.get_mota(d.first()), keys[0].c_str());
}

TEST(DicoLookup, WordsPrefixesSuffixesAndIndex) {
    test::TempDir dir;
    std::vector<std::string> words = {"ACTION", "BATEAU", "CHAT", "CHATEAU", "CHIEN",
                                      "NATION", "RAT",    "RATE", "TARE",    "ZOO"};
    auto l = load({dir.writeList("l.txt", words)});
    dico& d = *l->d;
    // `ismot` needs an exact word; a prefix, a word past the end and the empty string all give 0.
    EXPECT_EQ(d.ismot("CHAT"), 1);
    EXPECT_EQ(d.ismot("CHA"), 0);
    EXPECT_EQ(d.ismot("ZZZ"), 0);
    EXPECT_EQ(d.ismot(""), 0);
    EXPECT_EQ(d.isdebut("CHAT"), 1);
    EXPECT_EQ(d.isdebut("CHATS"), 0);
    EXPECT_EQ(d.isdebut("AB"), 0);
    // `get_index` gives the first word not below the probe (CHAU gives CHIEN), and nullptr when
    // the probe sorts after the last word.
    EXPECT_STREQ(d.get_index("CHAU")->word(), "CHIEN");
    EXPECT_STREQ(d.get_index("A")->word(), "ACTION");
    EXPECT_EQ(d.get_index("ZZ"), nullptr);
    // `isfin` finds endings only after `build_inverse` has run.
    EXPECT_EQ(d.isfin("TION"), 0);  // no inverse index yet
    d.build_inverse();
    EXPECT_EQ(d.isfin("TION"), 1);
    EXPECT_EQ(d.isfin("EAU"), 1);
    EXPECT_EQ(d.isfin("XEAU"), 0);
    // Each random cell must hold a real word.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(d.ismot(d.get_RandomCell()->word()), 1);
}

TEST(DicoPhonetic, WrongPhonemeSetLengthFailsWithThreeBoxes) {
    test::TempDir dir;
    test::Recorder recorder;
    MsgCallBack = recorder.install();
    std::string path = dir.writeList("p.txt", {"A;A;a"});
    // `ref` elsewhere has 39 symbols (26 letters, 10 digits and "+-="), so a 38-symbol choice is
    // the wrong length. The failure gives one error box, then boxes titled Choix and Ref.
    std::string set38(38, 'a'), set39(39, 'a');
    dicoP bad({path}, nullptr, false, true, false, nullptr, set38, set39);
    EXPECT_FALSE(bad.isOK);
    ASSERT_EQ(recorder.boxes.size(), 3u);
    EXPECT_EQ(zavhost::cp1252ToUtf8(recorder.boxes[0].text), "Nombre de phonèmes invalide");
    EXPECT_EQ(recorder.boxes[1].title, "Choix");
    EXPECT_EQ(recorder.boxes[2].title, "Ref");
}

// The files are counted before the phoneme sets are checked: a missing or
// unsorted file is what the player is told about.
TEST(DicoPhonetic, FileErrorsComeBeforeThePhonemeCheck) {
    test::TempDir dir;
    test::Recorder recorder;
    MsgCallBack = recorder.install();
    std::string set38(38, 'a');
    struct Case {
        const char* name;
        std::string path;
        std::string firstWords;
    } cases[] = {
        {"missing", dir.path("absent.txt").string(), "Fichier dictionnaire"},
        {"unsorted", dir.writeList("u.txt", {"B;B;b", "A;A;a"}), "Séquence invalide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared across the cases, so it is cleared before each one.
        recorder.clear();
        dicoP bad({c.path}, nullptr, false, true, false, nullptr, set38, set38);
        EXPECT_FALSE(bad.isOK);
        ASSERT_EQ(recorder.boxes.size(), 1u);
        // `rfind` with position 0 tests that the message starts with the expected words.
        EXPECT_EQ(zavhost::cp1252ToUtf8(recorder.boxes[0].text).rfind(c.firstWords, 0), 0u);
    }
}

TEST(DicoPhonetic, KeyIsThePronunciationAndDisplayAddsTheWord) {
    test::TempDir dir;
    test::Recorder recorder;
    MsgCallBack = recorder.install();
    std::string ref = "abcdefghijklmnopqrstuvwxyz0123456789+-=";
    std::string choix = ref;
    // Index 0 is 'a', so "ba" is stored under the key "bo" while "to" is unchanged.
    choix[0] = 'o';  // "a" sounds merge into "o"
    std::string path = dir.write("p.txt", "ba;xy;bas\r\nto;zz;taux\r\n");
    dicoP d({path}, nullptr, false, true, false, nullptr, choix, ref);
    ASSERT_TRUE(d.isOK);
    const cell* c = d.first();
    EXPECT_STREQ(c->word(), "bo");
    EXPECT_STREQ(d.get_mota(c), "bas");
    char scratch[204];
    // The display joins the key and the word with a space: "bo", a space and "bas" make 6
    // characters.
    EXPECT_STREQ(d.get_RsItem(c, scratch), "bo bas");
    EXPECT_EQ(d.get_RsItemLen(c), 6);
    char typed[] = "abc";
    // `AutoUpr` leaves lowercase phonetic keys unchanged.
    d.AutoUpr(typed);
    EXPECT_STREQ(typed, "abc");
}

}  // namespace
