// Script values: a private-heap slot against malloc, copies pushed on the
// evaluation stack, list growth and printing, variable lookups in a large table.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "script/values/listevar.h"
#include "script/values/phtoken.h"
#include "script/values/private_heap.h"
#include "script/values/stack.h"
#include "script/values/vecteur.h"

namespace {

// One 72-byte block is taken from the private heap and handed back at once in each iteration. The
// heap is built before the loop, so only the Getmain and Freemain pair is timed. DoNotOptimize
// keeps the pointer in use so the pair cannot be optimised away.
void BM_SlotGetmainFreemain(benchmark::State& state) {
    PrivateHeap heap(102400, 0, nullptr);
    for (auto _ : state) {
        void* p = heap.Getmain(72);
        benchmark::DoNotOptimize(p);
        heap.Freemain(p);
    }
}
BENCHMARK(BM_SlotGetmainFreemain);

// Same 72-byte size as the slot benchmark, so the two timings compare a single request size.
void BM_MallocFree(benchmark::State& state) {
    for (auto _ : state) {
        void* p = std::malloc(72);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BM_MallocFree);

// A value record with a short text, made and destroyed, as an assignment does.
void BM_PhtokenText(benchmark::State& state) {
    PrivateHeap heap(102400, 0, nullptr);
    for (auto _ : state) {
        // The record is built through the heap-taking form of new and destroyed through a
        // `token*`, the way a value slot holds it.
        token* t = new (&heap) phtoken(&heap, std::string_view("ANTICONSTITUTION"));
        benchmark::DoNotOptimize(t);
        delete t;
    }
}
BENCHMARK(BM_PhtokenText);

void BM_PushcopyPopInteger(benchmark::State& state) {
    PrivateHeap heap(102400, 0, nullptr);
    // Each iteration pushes one copy and pops it, so the depth never goes past one of the 128
    // places.
    stack s(&heap, 128);
    phtoken n(&heap, std::int64_t(42), 0);
    for (auto _ : state) {
        s.pushcopy(&n);
        s.pop();
    }
}
BENCHMARK(BM_PushcopyPopInteger);

void BM_ListAddThenPrint(benchmark::State& state) {
    PrivateHeap heap(102400, 0, nullptr);
    // Run with 10 and 1000 elements. Each iteration builds a fresh list of n integer records,
    // prints it and deletes it. SetItemsProcessed turns the time into a rate per element.
    const auto n = state.range(0);
    for (auto _ : state) {
        auto* v = new (&heap) vecteur(&heap);
        for (std::int64_t i = 0; i < n; ++i) v->add(new (&heap) phtoken(&heap, i, 0));
        benchmark::DoNotOptimize(v->get_string());
        delete v;
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ListAddThenPrint)->Arg(10)->Arg(1000);

void BM_ListevarCherche(benchmark::State& state) {
    // The 10000 names and the table are built before the loop, so string building is not timed.
    // Lookups go through the names in order and wrap at the end with the modulo, so each name is
    // looked up once in every 10000 iterations.
    listevar table(200003);
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i) names.push_back("variable" + std::to_string(i));
    for (const auto& name : names) table.addvar(name);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.cherche(names[i]));
        i = (i + 1) % names.size();
    }
}
BENCHMARK(BM_ListevarCherche);

}  // namespace

BENCHMARK_MAIN();
