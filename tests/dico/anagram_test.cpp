// Multi-word anagrams: the facade's threaded search and the single-thread
// search against a brute-force enumeration, dictionary order and paging with
// the continuation word, stop requests and the busy word, exclusion masks,
// jokers, script lists and the letter filter of `Inclus`.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dico/anag_scanner.h"
#include "dico/dico.h"
#include "dico/mask.h"
#include "dico/result_set.h"
#include "globals.h"
#include "support/test_support.h"
#include "zav_host.h"

namespace {

using Words = std::vector<std::string>;
using namespace std::chrono_literals;

struct Limits {
    int maxWords = 99, minWords = 1, minLen = 1, maxLen = 99;
};

// "?" one letter, "*" any run, "+" a non-empty run (exclusion masks of the tests).
bool glob(const char* w, const char* m) {
    if (*m == 0) return *w == 0;
    if (*m == '*' || *m == '+') {
        for (const char* p = w + (*m == '+' ? 1 : 0); p <= w + std::strlen(w); ++p)
            if (glob(p, m + 1)) return true;
        return false;
    }
    return *w != 0 && (*m == '?' || *m == *w) && glob(w + 1, m + 1);
}

// Every non-decreasing sequence of words that spells the letters exactly.
class Reference {
public:
    Reference(const Words& words_, Limits limits_, Words masks_ = {})
        : words(words_), limits(limits_), masks(std::move(masks_)) {}

    Words solve(const std::string& letters) {
        std::array<int, 256> counts{};
        int jokers = 0, total = 0;
        for (char c : letters) {
            if (c == ' ') continue;
            ++total;
            if (c == '?')
                ++jokers;
            else
                ++counts[static_cast<unsigned char>(c)];
        }
        out.clear();
        walk(0, counts, jokers, total, limits.maxWords, limits.minWords, "");
        return out;
    }

private:
    bool excluded(const std::string& w) const {
        return std::any_of(masks.begin(), masks.end(),
                           [&](const std::string& m) { return glob(w.c_str(), m.c_str()); });
    }

    void walk(std::size_t from, const std::array<int, 256>& counts, int jokers, int a, int w, int v,
              const std::string& prefix) {
        if (w < 1) return;
        for (std::size_t i = from; i < words.size(); ++i) {
            const std::string& x = words[i];
            int len = int(x.size());
            if (len < limits.minLen || len > limits.maxLen || len > a || excluded(x)) continue;
            auto left = counts;
            int j = jokers;
            bool fits = true;
            for (char c : x) {
                if (left[static_cast<unsigned char>(c)] > 0)
                    --left[static_cast<unsigned char>(c)];
                else if (j > 0)
                    --j;
                else
                    fits = false;
            }
            if (!fits) continue;
            if (len == a) {
                if (v <= 1) out.push_back(prefix + x + " ");
            } else if (w >= 2) {
                walk(i, left, j, a - len, w - 1, v - 1, prefix + x + " ");
            }
        }
    }

    const Words& words;
    Limits limits;
    Words masks;
    Words out;
};

// Every 1- and 2-letter word over A..H: 5937 ways to spell ABCDEFGH.
Words smallAlphabetWords() {
    Words w;
    for (char a = 'A'; a <= 'H'; ++a) {
        w.emplace_back(1, a);
        for (char b = 'A'; b <= 'H'; ++b) w.push_back(std::string{a, b});
    }
    std::sort(w.begin(), w.end());
    return w;
}

const Words kFrench = {"A",  "AI",  "AIE", "AN",   "ANE", "CE",    "CHIE", "CHIEN", "CHINE",
                       "EH", "EN",  "HE",  "HEIN", "HIC", "IN",    "INC",  "LA",    "LAC",
                       "LE", "LES", "N",   "NE",   "NI",  "NICHE", "NIE",  "SEL",   "SI"};

// The host side of the facade: results and the end message, from any thread.
class Host {
public:
    static void callback(ZavMessage* m) {
        m->status = 0;
        Host* h = current;
        if (h == nullptr) return;
        std::lock_guard lock(h->mutex);
        if (m->kind == ZAV_MSG_RESULT_TEXT) h->text = zavhost::resultText(*m).text;
        if (m->kind == ZAV_MSG_ANAG_END) {
            h->ends.push_back(zavhost::anagramEnd(*m));
            h->changed.notify_all();
        }
    }
    // Count of the next end message, or -1 when none came in time.
    int waitEnd(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, limit, [this] { return ends.size() > taken; })) return -1;
        return ends[taken++];
    }

    static inline Host* current = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> ends;  // guarded by mutex
    std::size_t taken = 0;  // guarded by mutex
    std::string text;       // guarded by mutex
};

class AnagramTest : public ::testing::Test {
protected:
    ~AnagramTest() override {
        if (api != nullptr) FreeZAV_I(api);
        Host::current = nullptr;
    }

    void load(const Words& words, unsigned capacity = 2000) {
        Host::current = &host;
        options = test::defaultOptions(recorder, capacity);
        options.callback = Host::callback;
        api = GetZAV_I(&options);
        if (!words.empty()) {
            ASSERT_EQ(api->BuildDico(dir.writeList("mots.txt", words).c_str(), false), 0);
        }
    }

    // The end message comes just before `busy` is released: a new request
    // may find the facade busy for a moment.
    int start(const std::string& letters, Limits l = {}, const std::string& after = "", const std::string& masks = "") {
        for (int tries = 0;; ++tries) {
            std::snprintf(letterBuf.data(), letterBuf.size(), "%s", letters.c_str());
            std::snprintf(maskBuf.data(), maskBuf.size(), "%s", masks.c_str());
            std::snprintf(word.data(), word.size(), "%s", after.c_str());
            int code = api->Anagramme(maskBuf.data(), letterBuf.data(), word.data(), l.maxWords, l.minWords, l.minLen,
                                      l.maxLen);
            if (code != -3 || tries > 1000) return code;
            std::this_thread::sleep_for(1ms);
        }
    }

    Words results() {
        api->GetResult(0);
        std::lock_guard lock(host.mutex);
        Words out;
        std::size_t from = 0;
        for (std::size_t i = 0; i < host.text.size(); ++i)
            if (host.text[i] == '\r') {
                out.push_back(host.text.substr(from, i - from));
                from = i + 1;
            }
        return out;
    }

    // One page: the search, its end and its words.
    Words page(const std::string& letters, Limits l = {}, const std::string& after = "",
               const std::string& masks = "") {
        EXPECT_EQ(start(letters, l, after, masks), 0);
        int count = host.waitEnd(60s);
        Words w = results();
        EXPECT_EQ(count, int(w.size()));
        return w;
    }

    // All pages, each continued from the continuation word of the one before.
    Words allPages(const std::string& letters, Limits l, std::vector<std::size_t>* sizes = nullptr) {
        Words all;
        std::string after;
        do {
            Words w = page(letters, l, after);
            if (sizes != nullptr) sizes->push_back(w.size());
            if (word[0] != 0) {
                EXPECT_EQ(std::string(word.data()), w.back());
            }
            all.insert(all.end(), w.begin(), w.end());
            after = word.data();
        } while (!after.empty() && all.size() < 100000);
        return all;
    }

    test::Recorder recorder;
    test::TempDir dir;
    Host host;
    ZavParmlist options{};
    ZAV_API* api = nullptr;
    std::array<char, 2048> letterBuf{}, maskBuf{};
    std::array<char, 128> word{};
};

TEST_F(AnagramTest, SameSolutionsAsBruteForce) {
    load(kFrench);
    struct Case {
        const char* letters;
        Limits limits;
    } cases[] = {
        {"CHIEN", {1, 1, 1, 99}},
        {"CHIEN", {2, 2, 1, 99}},
        {"CHIEN", {}},
        {"CHIEN", {5, 1, 2, 3}},
        {"CHIEN", {3, 3, 1, 99}},
        {"AELL", {}},
        {"AALL", {}},
        {"CHIE?", {1, 1, 1, 99}},
        {"CHIE?", {}},
        {"??", {}},
        {"LESCA", {}},
        {"CHI EN", {2, 1, 1, 99}},
        {"LAC", {0, 1, 1, 99}},
        {"CHIENS", {}},
        {"NI", {2, 3, 1, 99}},
        {"AIEAIE", {4, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        Words expected = Reference(kFrench, c.limits).solve(c.letters);
        EXPECT_EQ(page(c.letters, c.limits), expected)
            << c.letters << " words " << c.limits.minWords << ".." << c.limits.maxWords;
    }
}

TEST_F(AnagramTest, KnownSmallCases) {
    load(kFrench);
    EXPECT_EQ(page("CHIEN", {1, 1, 1, 99}), (Words{"CHIEN ", "CHINE ", "NICHE "}));
    for (const std::string& s : page("CHIEN", {2, 2, 1, 99})) EXPECT_EQ(std::count(s.begin(), s.end(), ' '), 2) << s;
    Words aell = page("AELL");
    EXPECT_NE(std::find(aell.begin(), aell.end(), "LA LE "), aell.end());
    EXPECT_EQ(std::find(aell.begin(), aell.end(), "LE LA "), aell.end());
    Words aall = page("AALL");
    EXPECT_NE(std::find(aall.begin(), aall.end(), "LA LA "), aall.end());
    EXPECT_EQ(page("CHIEX", {1, 1, 1, 99}), Words{});  // X is in no word
    EXPECT_EQ(page("CHIE?", {1, 1, 1, 99}), (Words{"CHIEN ", "CHINE ", "NICHE "}));
}

TEST_F(AnagramTest, ExclusionMasksRemoveEverySolutionHoldingAMatch) {
    load(kFrench);
    struct Case {
        const char* letters;
        const char* masks;
        Words masksList;
    } cases[] = {
        {"CHIEN", "NI*", {"NI*"}},
        {"CHIEN", "HE,CHI?N", {"HE", "CHI?N"}},
        {"SELAN", "+E+ LA", {"+E+", "LA"}},
    };
    for (const Case& c : cases) {
        Words expected = Reference(kFrench, {}, c.masksList).solve(c.letters);
        EXPECT_EQ(page(c.letters, {}, "", c.masks), expected) << c.masks;
        EXPECT_LT(expected.size(), Reference(kFrench, {}).solve(c.letters).size()) << c.masks;
    }
}

TEST_F(AnagramTest, PagesContinueExactlyAfterTheContinuationWord) {
    Words words = smallAlphabetWords();
    load(words, 2000);
    Words expected = Reference(words, {}).solve("ABCDEFGH");
    ASSERT_EQ(expected.size(), 5937u);
    std::vector<std::size_t> sizes;
    EXPECT_EQ(allPages("ABCDEFGH", {}, &sizes), expected);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2000, 2000, 1937}));
    // From any text: a solution, or the start of one.
    ASSERT_TRUE(std::is_sorted(expected.begin(), expected.end()));
    for (const std::string& after : {expected[2500], std::string("C D"), std::string("C DE")}) {
        auto next = std::upper_bound(expected.begin(), expected.end(), after);
        auto end = next + std::min<std::ptrdiff_t>(2000, expected.end() - next);
        EXPECT_EQ(page("ABCDEFGH", {}, after), Words(next, end)) << after;
    }
}

TEST_F(AnagramTest, ContinuationOnlyWhenSolutionsRemain) {
    Words words = smallAlphabetWords();
    Words expected = Reference(words, {}).solve("ABCDE");
    struct Case {
        unsigned capacity;
        bool continued;
    } cases[] = {{unsigned(expected.size()), false}, {unsigned(expected.size()) - 1, true}, {7, true}};
    for (const Case& c : cases) {
        if (api != nullptr) FreeZAV_I(api);
        load(words, c.capacity);
        Words first = page("ABCDE");
        EXPECT_EQ(word[0] != 0, c.continued) << c.capacity;
        EXPECT_EQ(allPages("ABCDE", {}), expected) << c.capacity;
    }
}

TEST_F(AnagramTest, SameOrderEveryRunWhateverOrderJobsEnd) {
    Words words = smallAlphabetWords();
    load(words, 100000);
    Words expected = Reference(words, {}).solve("ABCDEFGH");
    for (int run = 0; run < 3; ++run) EXPECT_EQ(page("ABCDEFGH"), expected) << run;
}

// 24 letters over A..H and one Z that no word can take: a huge search that
// finds nothing.
constexpr char kEndless[] = "AAABBBCCCDDDEEEFFFGGGHHHZ";

TEST_F(AnagramTest, WantStopEndsALongSearchQuickly) {
    Words words = smallAlphabetWords();
    words.push_back("ZZ");
    load(words);
    ASSERT_EQ(start(kEndless), 0);
    EXPECT_EQ(host.waitEnd(300ms), -1) << "the search should still run";
    EXPECT_EQ(api->Anagramme(maskBuf.data(), letterBuf.data(), word.data(), 9, 1, 1, 99), -3);
    EXPECT_EQ(api->BuildDico("absent.txt", false), -3);
    auto asked = std::chrono::steady_clock::now();
    api->WantStop(true);
    EXPECT_EQ(host.waitEnd(5s), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
    EXPECT_EQ(page("ABC", {1, 1, 1, 99}), Words{});  // the facade is free again
    EXPECT_EQ(page("AB", {1, 1, 1, 99}), (Words{"AB ", "BA "}));
}

TEST_F(AnagramTest, EmergencyStopEndsTheSearchToo) {
    Words words = smallAlphabetWords();
    words.push_back("ZZ");
    load(words);
    ASSERT_EQ(start(kEndless), 0);
    EXPECT_EQ(host.waitEnd(200ms), -1);
    EXPECT_FALSE(api->EmergencyStop(true));
    EXPECT_EQ(host.waitEnd(5s), 0);
    EXPECT_TRUE(api->EmergencyStop(false));
}

TEST_F(AnagramTest, AStoppedSearchKeepsAnExactPrefix) {
    Words words = smallAlphabetWords();
    load(words, 200000);
    ASSERT_EQ(start("AABBCCDDEEFFGG"), 0);
    std::this_thread::sleep_for(50ms);
    api->WantStop(true);
    int count = host.waitEnd(30s);
    Words found = results();
    ASSERT_EQ(count, int(found.size()));
    ScriptList first;
    Dico->anagramme_recherche(nullptr, nullptr, "AABBCCDDEEFFGG", "", 99, 1, 1, 99, nullptr, &first, count);
    EXPECT_EQ(found, first);
}

TEST_F(AnagramTest, DestroyingTheFacadeEndsARunningSearch) {
    Words words = smallAlphabetWords();
    words.push_back("ZZ");
    load(words);
    ASSERT_EQ(start(kEndless), 0);
    std::this_thread::sleep_for(100ms);
    auto asked = std::chrono::steady_clock::now();
    FreeZAV_I(api);
    api = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 2s);
}

TEST_F(AnagramTest, RefusedWithoutDictionaryAndFreeAfterwards) {
    load({});
    EXPECT_EQ(start("CHIEN"), -2);
    EXPECT_EQ(start("CHIEN"), -2);  // not -3: busy was released
}

TEST_F(AnagramTest, InputsAreUpperCased) {
    load(kFrench);
    EXPECT_EQ(page("ch\xEF"
                   "en",
                   {1, 1, 1, 99}, "", "ni*"),
              (Words{"CHIEN ", "CHINE "}));  // CP1252
}

TEST_F(AnagramTest, SingleThreadSearchIntoSetListOrCount) {
    load(kFrench);
    Words expected = Reference(kFrench, {}).solve("CHIEN");
    ASSERT_GT(expected.size(), 5u);
    Dico->anagramme_recherche(nullptr, nullptr, "CHIEN", "", 99, 1, 1, 99, nullptr, nullptr, 0);
    EXPECT_EQ(dico::get_anag_nsol(), int(expected.size()));

    std::mutex section;
    ScriptList list;
    Dico->anagramme_recherche(&section, nullptr, "CHIEN", "", 99, 1, 1, 99, nullptr, &list, 5);
    EXPECT_EQ(list, Words(expected.begin(), expected.begin() + 5));

    ScriptList threaded;
    char letters[] = "CHIEN", after[100] = "";
    Dico->anagramme_dispatcher(nullptr, &section, nullptr, letters, after, 99, 1, nullptr, 1, 99, &threaded, 5);
    EXPECT_EQ(threaded, list);

    Rset->Init(Dico);
    Dico->anagramme_recherche(nullptr, nullptr, "CHIEN", expected[2].c_str(), 99, 1, 1, 99, Rset, nullptr, 0);
    EXPECT_EQ(Rset->size(), int(expected.size()) - 3);
}

// The script built-in passes 0 for an unchecked minimum length; solutions
// with fewer words than asked are not counted.
TEST_F(AnagramTest, CountHoldsOnlySolutionsWithEnoughWords) {
    load(kFrench);
    Limits twoOrMore{99, 2, 1, 99};
    Dico->anagramme_recherche(nullptr, nullptr, "CHIEN", "", 99, 2, 0, 99, nullptr, nullptr, 0);
    EXPECT_EQ(dico::get_anag_nsol(), int(Reference(kFrench, twoOrMore).solve("CHIEN").size()));
}

// In a phonetic list words that sound alike share a key: a solution is
// spelled with the keys and comes once.
TEST(AnagramPhonetic, SameKeyOnce) {
    test::TempDir dir;
    std::string ref = "abcdefghijklmnopqrstuvwxyz0123456789+-=";
    std::string path = dir.write("p.txt", "so;xx;seau\r\nso;yy;sot\r\nta;zz;tas\r\n");
    dicoP d({path}, nullptr, false, true, false, nullptr, ref, ref);
    ASSERT_TRUE(d.isOK);
    ASSERT_EQ(d.nWords, 3);
    ScriptList list;
    d.anagramme_recherche(nullptr, nullptr, "atos", "", 99, 1, 1, 99, nullptr, &list, 100);
    EXPECT_EQ(list, (Words{"so ta "}));
}

// A coarser phoneme set may give two keys that are not neighbours in the
// list the same sound: SE and SO both read SO, with SH between them. Once the
// H is spent SH drops out of a deeper depth's candidates, the two SO meet, and
// the second one is dropped there too: each solution comes once, whether the
// last word is found by a scan or by its letters.
TEST(AnagramPhonetic, KeysMadeEqualByThePhonemeSetComeOnceAtEveryDepth) {
    test::TempDir dir;
    std::string ref = "abcdefghijklmnopqrstuvwxyz0123456789+-=", choix = ref;
    choix[ref.find('e')] = 'o';
    std::string path = dir.write("p.txt", "ha;xx;ha\r\nse;xx;ceux\r\nsh;xx;chut\r\nso;xx;seau\r\n");
    dicoP d({path}, nullptr, false, true, false, nullptr, choix, ref);
    ASSERT_TRUE(d.isOK);
    ASSERT_EQ(d.nWords, 4);
    for (int maxWords : {99, 3}) {
        ScriptList list;
        d.anagramme_recherche(nullptr, nullptr, "sosoha", "", maxWords, 1, 1, 99, nullptr, &list, 100);
        EXPECT_EQ(list, (Words{"ha so so "})) << maxWords << " words at most";
    }
}

// Solutions of a plan made directly, with at most `kept` candidate positions
// in the scanner's kept lists; one scanner runs over the candidates in
// `pieces` consecutive ranges, as a worker takes one job after another.
Words planSolutions(const dico& d, const std::string& letters, Limits l, const std::string& after, std::size_t kept,
                    std::size_t pieces) {
    struct Collect final : AnagSink {
        Words out;
        bool emit(std::string_view s) override {
            out.emplace_back(s);
            return true;
        }
    } sink;
    AnagLetters set(d, letters);
    AnagData data{after, l.maxWords, l.minWords, l.minLen, l.maxLen};
    data.normalize(set.total());
    data.cachedIds = kept;
    auto plan = makeAnagPlan(filterCandidates(d, set, data, {}, JokerAlphabets(d.JeuDeLettres)), set, data);
    AnagStops stops;
    auto scan = plan->scanner(stops);
    std::size_t from = plan->firstUseful(), n = plan->size();
    for (std::size_t p = 0; p < pieces; ++p)
        scan->run(from + (n - from) * p / pieces, from + (n - from) * (p + 1) / pieces, sink);
    return sink.out;
}

// Kept lists, and what a scanner learns about the words below which nothing
// is found, change neither the solutions nor their order: with no room for
// lists, little room, or plenty, whole or in jobs, after a continuation text.
// After "A B CD H" nothing follows CD on the first path, which the bound
// cuts short; CD after AB leaves the same letters and must still be tried.
void expectKeptListsChangeNothing(const Words& words) {
    struct Case {
        const char* letters;
        Limits limits;
        const char* after;
    } cases[] = {
        {"CHIENS", {}, ""},
        {"CHIE?", {}, ""},
        {"AIEAIE", {4, 2, 2, 3}, ""},
        {"LESCANI", {}, ""},
        {"LESCANI", {}, "CE LA N SI "},
        {"ABCDEFGH", {}, ""},
        {"ABCDEFG?", {}, ""},
        {"AABBCCDD", {3, 1, 1, 99}, ""},
        {"ABCDEFGH", {}, "AB CD E"},
        {"ABCDEFGH", {4, 3, 2, 2}, "AD BC EH"},
        {"AAAABBBB", {}, ""},
        {"ABCDEFGH", {}, "A B CD H"},
    };
    for (const Case& c : cases) {
        Words expected;
        for (const std::string& s : Reference(words, c.limits).solve(c.letters))
            if (s > c.after) expected.push_back(s);
        for (std::size_t kept : {std::size_t(0), std::size_t(7), std::size_t(60), AnagData::kCachedIds})
            for (std::size_t pieces : {1, 5})
                EXPECT_EQ(planSolutions(*Dico, c.letters, c.limits, c.after, kept, pieces), expected)
                    << c.letters << " after \"" << c.after << "\", " << kept << " kept, " << pieces << " jobs";
    }
}

TEST_F(AnagramTest, KeptListsChangeNothing) {
    load(kFrench);
    expectKeptListsChangeNothing(kFrench);
}

TEST_F(AnagramTest, KeptListsChangeNothingOnManyShortWords) {
    Words words = smallAlphabetWords();
    load(words);
    expectKeptListsChangeNothing(words);
}

TEST_F(AnagramTest, LetterFilterTakesLettersOut) {
    load(kFrench);
    struct Case {
        const char* word;
        const char* letters;
        bool taken;
        const char* left;
    } cases[] = {
        {"ETE", "TEE", true, ""},   {"ETE", "TE?", true, ""}, {"ETE", "TE", false, nullptr},
        {"LA", "ALLO", true, "LO"}, {"", "ABC", true, "ABC"}, {"AA", "A?B", true, "B"},
    };
    for (const Case& c : cases) {
        char letters[32];
        std::snprintf(letters, sizeof letters, "%s", c.letters);
        EXPECT_EQ(Dico->anagramme_filtre(c.word, letters), c.taken) << c.word << " / " << c.letters;
        if (c.left != nullptr) {
            EXPECT_STREQ(letters, c.left) << c.word << " / " << c.letters;
        }
    }
}

}  // namespace
