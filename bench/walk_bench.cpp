// The single-filter walk in process: one Explore over the whole default
// dictionary per filter (and a few masks), the result set large enough that
// no walk stops early. Loading is outside the measured loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "zav_api.h"

namespace {

// Large enough for every word of the dictionary: the walk always ends.
constexpr unsigned kCapacity = 400000;

struct Walk {
    const char* name;
    int filter;
    const char* value;
    int argument;
    int flag;
};

constexpr Walk kWalks[] = {
    {"aucun", 0, "", 0, 0},
    {"inclus/sous-anagrammes", 1, "AEINRST", 0, 0},
    {"inclus/joker", 1, "ESSAIRNT?", 0, 0},
    {"inclus/meme-ordre", 1, "EINTUROES", 0, 1},
    {"contient", 2, "OZN", 2, 0},
    {"contient/ordre", 2, "SNT", 3, 1},
    {"contientpas", 3, "AEIOU", 1, 0},
    {"masque/?A?S?N", 4, "?A?S?N", 0, 0},
    {"masque/*TION", 4, "*TION", 0, 0},
    {"masque/RE*S", 4, "RE*S", 0, 0},
    {"masque/*E*E*E*", 4, "*E*E*E*", 0, 0},
    {"masque/?1?2?1-injection", 4, "?1?2?1", 0, 1},
    {"saufmasque/*Z*", 5, "*Z*", 0, 0},
    // The worst case: 86 % of the words match, and each match records its captures.
    {"saufmasque/*E*", 5, "*E*", 0, 0},
    {"lexique", 6, "CHA,T,EAU,RE,S,ON,TRE,A,E", 0, 0},
    {"valmin", 7, "", 20, 0},
    {"valmax", 8, "", 5, 0},
    {"lgmin", 9, "", 12, 0},
    {"lgmax", 10, "", 3, 0},
    {"mot", 11, "ARBRE", 0, 0},
    {"saufmot", 12, "ARBRE", 0, 0},
    {"joker", 13, "RST", 1, 0},
    {"avant", 14, "BAN", 0, 0},
    {"apres", 15, "TRI", 0, 0},
};

void ignore(ZavMessage* m) { m->status = 0; }

using bench::Dictionary;

Dictionary& dictionary() {
    static Dictionary d(kCapacity, ignore);
    return d;
}

void runWalk(benchmark::State& state, const Walk& walk) {
    Dictionary& d = dictionary();
    if (!d.loaded) {
        state.SkipWithError("dictionnaire par défaut absent (ninja default_dico)");
        return;
    }
    int words = 0;
    for (auto _ : state) {
        std::string value = walk.value;
        char cont[100] = {};
        d.engine->Explore(value.data(), 1, 99, walk.filter, cont, walk.flag, walk.argument);
        words = d.engine->GetDicWCount();
        benchmark::DoNotOptimize(cont);
    }
    state.counters["mots/s"] = benchmark::Counter(double(words), benchmark::Counter::kIsIterationInvariantRate);
}

int registerWalks() {
    for (const Walk& w : kWalks)
        benchmark::RegisterBenchmark((std::string("walk/") + w.name).c_str(), runWalk, w)
            ->Unit(benchmark::kMillisecond);
    return 0;
}

const int registered = registerWalks();

}  // namespace

BENCHMARK_MAIN();
