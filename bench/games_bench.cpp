// Ladders, Boggle and puzzles in process on the default dictionary: each query
// through its facade operation, loading outside the measured loop. Boggle also
// runs against its floor, one linear pass over the dictionary with the quick
// letter test alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dico/boggle.h"
#include "dico/dico.h"
#include "dico/result_set.h"
#include "globals.h"
#include "bench_support.h"
#include "zav_api.h"

namespace {

constexpr unsigned kCapacity = 100000;  // no query stops on a full result set

void ignore(ZavMessage* m) { m->status = 0; }

using bench::Dictionary;

Dictionary& dictionary() {
    static Dictionary d(kCapacity, ignore);
    return d;
}

// Runs `query` with fresh copies of its texts; reports the results found.
template <class Query>
void run(benchmark::State& state, Query&& query) {
    Dictionary& d = dictionary();
    if (!d.loaded) {
        state.SkipWithError("default dictionary not built");
        return;
    }
    int found = 0;
    for (auto _ : state) {
        found = query(*d.engine);
        benchmark::DoNotOptimize(found);
    }
    state.counters["resultats"] = found;
}

std::vector<char> text(const char* s) { return std::vector<char>(s, s + std::strlen(s) + 1); }

// Results of the last search, read in place: delivering them is not measured.
int count(ZAV_API&) { return Rset->size(); }

void ladder(benchmark::State& state, bool doublets, const char* from, const char* to) {
    run(state, [&](ZAV_API& e) {
        auto a = text(from), b = text(to);
        if (doublets)
            e.CarollCible(a.data(), b.data());
        else
            e.EchelleCible(a.data(), b.data());
        return count(e);
    });
}

void farthest(benchmark::State& state, bool doublets, const char* from) {
    run(state, [&](ZAV_API& e) {
        auto a = text(from);
        char cont[100] = {};
        if (doublets)
            e.CarollDistance(a.data(), 0, cont);
        else
            e.EchelleDistance(a.data(), 0, cont);
        return count(e);
    });
}

void boggle(benchmark::State& state, int side, const char* grid) {
    run(state, [&](ZAV_API& e) {
        auto g = text(grid);
        char cont[100] = {};
        int score = 0;
        e.Boogle(&score, side, side, 3, 99, g.data(), cont);
        return count(e);
    });
}

// The floor of a Boggle scan: the same walk and length window, the quick
// letter test alone, no tracing and no result set.
void boggleFloor(benchmark::State& state, int side, const char* grid) {
    run(state, [&](ZAV_API&) {
        Boogle board(side, side, grid, *Dico);
        int passed = 0;
        for (const cell* c = Dico->first(); c != nullptr; c = c->next) passed += c->len >= 3 && board.quickTest(*c);
        return passed;
    });
}

void puzzle(benchmark::State& state, const char* pieces) {
    run(state, [&](ZAV_API& e) {
        auto p = text(pieces);
        e.Puzzle(p.data(), 1, 99, 1, 99);
        return count(e);
    });
}

constexpr const char* kGrid4 = "ETRANSILOEUCPDMA";
constexpr const char* kGrid5 = "SERTAPILONEUCRDMASTEBLION";

}  // namespace

BENCHMARK_CAPTURE(ladder, doublets_LIVRE_TABLE, true, "LIVRE", "TABLE")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ladder, doublets_POMME_POIRE, true, "POMME", "POIRE")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(farthest, doublets_CHAT, true, "CHAT")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(farthest, escalettre_CHAT, false, "CHAT")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ladder, escalettre_SEL_LISERONS, false, "SEL", "LISERONS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(boggle, scan_4x4, 4, kGrid4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(boggleFloor, floor_4x4, 4, kGrid4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(boggle, scan_5x5, 5, kGrid5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(boggleFloor, floor_5x5, 5, kGrid5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(puzzle, pieces_6, "ANTI CONS TITU TION NELLE MENT")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(puzzle, pieces_8, "RE LA TI VI TE S ON T")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
