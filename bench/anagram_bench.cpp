// Multi-word anagrams in process on the default dictionary, loading outside
// the measured loop: the facade's threaded search (Anagramme up to its end
// message), the single-thread search counting only (anagramme_recherche), and
// the top depth's filtering pass alone, which every search starts with.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dico/anag_candidates.h"
#include "dico/dico.h"
#include "dico/mask.h"
#include "dico/result_set.h"
#include "globals.h"
#include "bench_support.h"
#include "zav_api.h"
#include "zav_host.h"

namespace {

constexpr unsigned kCapacity = 100000;  // only the no-limit set fills it

std::atomic<int> ends{0};
std::atomic<int> lastCount{0};

void onMessage(ZavMessage* m) {
    zavhost::acknowledge(*m);
    if (m->kind == ZAV_MSG_ANAG_END) {
        lastCount = zavhost::anagramEnd(*m);
        ends.fetch_add(1);
        ends.notify_all();
    }
}

using bench::Dictionary;

Dictionary& dictionary() {
    static Dictionary d(kCapacity, onMessage);
    return d;
}

struct Set {
    const char* letters;
    int maxWords;  // 0: no limit
    int minLen;
};

int wordLimit(const Set& s) { return s.maxWords > 0 ? s.maxWords : int(std::strlen(s.letters)); }

bool ready(benchmark::State& state) {
    if (dictionary().loaded) return true;
    state.SkipWithError("default dictionary not built");
    return false;
}

// The end message comes just before the facade is free again. The texts must
// stay valid until the end message.
int startWhenFree(ZAV_API& e, std::vector<char>& letters, char* masks, char* word, const Set& s) {
    for (;;) {
        masks[0] = 0;
        word[0] = 0;
        int code = e.Anagramme(masks, letters.data(), word, wordLimit(s), 1, s.minLen, 99);
        if (code != -3) return code;
    }
}

void threaded(benchmark::State& state, Set s) {
    if (!ready(state)) return;
    ZAV_API& e = *dictionary().engine;
    int fewest = 1 << 30;
    for (auto _ : state) {
        std::vector<char> letters(s.letters, s.letters + std::strlen(s.letters) + 1);
        char word[128], masks[1];
        int before = ends.load();
        if (startWhenFree(e, letters, masks, word, s) != 0) {
            state.SkipWithError("Anagramme refused");
            return;
        }
        ends.wait(before);
        fewest = std::min(fewest, lastCount.load());
    }
    state.counters["solutions"] = fewest;
}

void singleThread(benchmark::State& state, Set s) {
    if (!ready(state)) return;
    for (auto _ : state)
        Dico->anagramme_recherche(nullptr, nullptr, s.letters, "", wordLimit(s), 1, s.minLen, 99, nullptr, nullptr, 0);
    state.counters["solutions"] = dico::get_anag_nsol();
}

void topFilter(benchmark::State& state, Set s) {
    if (!ready(state)) return;
    std::size_t n = 0;
    for (auto _ : state) {
        AnagLetters letters(*Dico, s.letters);
        AnagData data{"", wordLimit(s), 1, s.minLen, 99};
        data.normalize(letters.total());
        n = filterCandidates(*Dico, letters, data, {}, JokerAlphabets(Dico->JeuDeLettres)).size();
    }
    state.counters["candidats"] = double(n);
}

// The sets of anagram_bench.sh, then a no-limit set of about a million solutions.
const Set kSets[] = {
    {"CHOCOLAT", 0, 1},       {"ORDINATEUR", 0, 1},       {"DICTIONNAIRE", 3, 1},   {"PARLEMENTAIRE", 3, 2},
    {"INTERNATIONALE", 3, 3}, {"ANTICONSTITUTION", 4, 3}, {"EXTRAORDINAIRE", 0, 1},
};

int registerAll() {
    for (const Set& s : kSets) {
        std::string name = s.letters;
        if (s.maxWords > 0) name += "/mots<=" + std::to_string(s.maxWords);
        if (s.minLen > 1) name += "/lg>=" + std::to_string(s.minLen);
        benchmark::RegisterBenchmark(("threads/" + name).c_str(), threaded, s)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("un_thread/" + name).c_str(), singleThread, s)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("filtre/" + name).c_str(), topFilter, s)->Unit(benchmark::kMillisecond);
    }
    return 0;
}

const int registered = registerAll();

}  // namespace

BENCHMARK_MAIN();
