// Searches of different kinds running at the same time over one dictionary,
// each with its own result set, as script threads will run them: each gives
// what it gives alone (and ThreadSanitizer sees no write to the shared
// dictionary). Then searches that could run for ever end on a stop request.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dico/dico.h"
#include "dico/ladders.h"
#include "dico/result_set.h"
#include "globals.h"
#include "platform/engine_flags.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;
using Words = std::vector<std::string>;

// Every three-letter word over A..H, and a few longer ones made of them: the
// change-one-letter graph is connected, every prefix of up to three letters
// begins a word, and the longer words give palindromes and add-one-letter steps.
Words makeWords() {
    Words words;
    for (char a = 'A'; a <= 'H'; ++a)
        for (char b = 'A'; b <= 'H'; ++b)
            for (char c = 'A'; c <= 'H'; ++c) words.push_back({a, b, c});
    for (const char* w : {"ABBA", "ABCD", "BACH", "CABAB", "DEFACE", "FACADE", "HEADED"}) words.emplace_back(w);
    std::sort(words.begin(), words.end());
    return words;
}

// One search on the shared dictionary into a result set of its own.
using Search = std::function<void(const dico& d, ResultSet& rs)>;

Words run(const dico& d, const Search& search) {
    ResultSet rs(100000);
    rs.Init(&d);
    search(d, rs);
    Words out;
    for (const RsItem& item : rs.list()) out.emplace_back(item.word, std::size_t(item.len));
    return out;
}

struct Named {
    const char* name;
    Search search;
};

const Named kSearches[] = {
    {"doublets ladder", [](const dico& d, ResultSet& rs) { SouchesDoublets(0xFFFF, 3, d).Cible(rs, "ABC", "HGF"); }},
    {"doublets distance",
     [](const dico& d, ResultSet& rs) { SouchesDoublets(0xFFFF, 3, d).Distance(rs, "AAA", 2, ""); }},
    {"escalettres distance",
     [](const dico& d, ResultSet& rs) { SouchesEscalettres(0xFFFF, d).Distance(rs, "ABC", 1, ""); }},
    {"palindrome to the left", [](const dico& d, ResultSet& rs) { d.palindrome(rs, "A*", "*A", "", 1); }},
    {"boggle with jokers",
     [](const dico& d, ResultSet& rs) {
         static const std::int32_t points[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
         d.boogle_scan(&rs, 4, 3, 3, 99, "AB?CDE?FGH?A", "", points, nullptr);
     }},
    {"puzzle",
     [](const dico& d, ResultSet& rs) {
         ItemTable items;
         int count = dico::SetItemLex("AB C DE FA CA", items);
         std::vector<const char*> chosen;
         d.puzzle_recherche(items.data(), count, chosen, 0, {1, 99, 1, 99, &rs});
     }},
    {"lexique walk",
     [](const dico& d, ResultSet& rs) {
         SearchContext s{rs};
         char value[] = "AB,C,DE,FACE";
         d.explore(s, value, 1, 99, 0, 0, "", &dico::lexique);
     }},
    {"bijection walk",
     [](const dico& d, ResultSet& rs) {
         SearchContext s{rs};
         char value[] = "**?1*?2?1";
         d.explore(s, value, 1, 99, 0, 2, "", &dico::masque);
     }},
    {"anagrams",
     [](const dico& d, ResultSet& rs) {
         d.anagramme_recherche(nullptr, "*H*", "ABCDEF", "", 3, 1, 1, 99, &rs, nullptr, 0);
     }},
};

class SearchesOnThreads : public ::testing::Test {
protected:
    SearchesOnThreads() : words(makeWords()), engine(words, 100000) {}
    // A fresh dictionary, so that the inverse index is built by the searches.
    const dico& reload() {
        std::string path = engine.dir.writeList("shared.txt", words);
        EXPECT_EQ(engine->BuildDico(path.c_str(), false), 0);
        return *Dico;
    }

    Words words;
    test::Engine engine;
};

TEST_F(SearchesOnThreads, EachSearchGivesWhatItGivesAlone) {
    const dico& alone = reload();
    std::vector<Words> expected;
    for (const Named& s : kSearches) {
        expected.push_back(run(alone, s.search));
        EXPECT_FALSE(expected.back().empty()) << s.name;
    }
    // Every pair, the same kind twice included, on a dictionary whose inverse
    // index the palindromes build while the others read.
    const std::size_t n = std::size(kSearches);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j < n; ++j) {
            const dico& d = reload();
            Words first, second;
            std::thread other([&] { second = run(d, kSearches[j].search); });
            first = run(d, kSearches[i].search);
            other.join();
            EXPECT_EQ(first, expected[i]) << kSearches[i].name << " beside " << kSearches[j].name;
            EXPECT_EQ(second, expected[j]) << kSearches[j].name << " beside " << kSearches[i].name;
        }
}

// Runs the call on a thread of its own and asks the engine to stop after a
// moment; answers the call's result once it has returned. A call that never
// returns ends the test program after a generous watchdog.
int endsOnStop(ZAV_API* api, const std::function<int()>& call) {
    std::promise<int> done;
    std::future<int> result = done.get_future();
    std::thread worker([&] { done.set_value(call()); });
    std::this_thread::sleep_for(300ms);
    api->WantStop(true);
    if (result.wait_for(300s) != std::future_status::ready) {
        std::fprintf(stderr, "the search did not end on the stop request\n");
        std::_Exit(1);
    }
    worker.join();
    return result.get();
}

// Thirty pieces of one letter each and one that no word holds: every order
// of the letters cuts into words until QZX comes, so the search could only
// end after trying them all.
TEST_F(SearchesOnThreads, APuzzleThatCannotSucceedEndsOnStop) {
    std::string pieces;
    for (int i = 0; i < 30; ++i) pieces += std::string(1, char('A' + i % 8)) + " ";
    pieces += "QZX";
    EXPECT_EQ(endsOnStop(engine.api, [&] { return engine->Puzzle(pieces.data(), 1, 99, 1, 99); }), 0);
    EXPECT_TRUE(engine.results().empty());
    // The next search is not ended by the request that stopped this one.
    char more[] = "AB C";
    ASSERT_EQ(engine->Puzzle(more, 1, 99, 1, 99), 0);
    EXPECT_EQ(engine.results(), (Words{"ABC ", "CAB "}));
}

}  // namespace
