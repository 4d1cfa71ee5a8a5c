// Loading the default dictionary in process: the in-memory dictionary built
// from the text list and from its .qor form, beside a plain ordered-lines
// check of the same text (what `sort -c` does), so that the ratio shows
// without the cost of starting a process. bench/load_bench.sh measures the
// command against `sort -c` itself.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "dico/dico.h"
#include "zav_api.h"

namespace {

const std::int32_t kValues[26] = {1, 3, 3, 2, 1, 4, 2, 4, 1, 8, 10, 1, 2, 1, 1, 3, 8, 1, 1, 1, 1, 4, 10, 10, 10, 10};

std::string dataFile(const char* name) { return std::string(ZAV_DATA_DIR) + "/" + name; }

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void loadDico(benchmark::State& state, const char* name) {
    std::string path = dataFile(name);
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("dictionnaire par défaut absent (ninja default_dico)");
        return;
    }
    int words = 0;
    for (auto _ : state) {
        dicoA dico({path}, nullptr, false, true, false, kValues);
        if (!dico.isOK) {
            state.SkipWithError("chargement refusé");
            return;
        }
        words = dico.nWords;
    }
    state.counters["mots/s"] = benchmark::Counter(double(words), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pic_Mo"] = peakMegabytes();
}

// Reads the text and checks that every line is not below the one before it,
// as `LC_ALL=C sort -c` does.
bool linesInOrder(const std::string& path, int& lines) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return false;
    std::string text(std::filesystem::file_size(path), 0);
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    std::string_view rest = text, previous;
    lines = 0;
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; ++lines) {
        std::string_view line = rest.substr(0, end);
        if (line < previous) return false;
        previous = line;
        rest.remove_prefix(end + 1);
    }
    return true;
}

void checkOrder(benchmark::State& state) {
    std::string path = dataFile("francais.txt");
    int lines = 0;
    for (auto _ : state) {
        if (!linesInOrder(path, lines)) {
            state.SkipWithError("texte absent ou non trié");
            return;
        }
    }
    state.counters["mots/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(loadDico, texte, "francais.txt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadDico, qor, "francais.qor")->Unit(benchmark::kMillisecond);
BENCHMARK(checkOrder)->Name("pair/lignes_triees")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
