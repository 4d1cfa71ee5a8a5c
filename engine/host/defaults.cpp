// The defaults of the desktop program's settings that reach the engine: the
// options record, the letter values, the Boggle points and the phoneme sets.
#include <algorithm>
#include <array>
#include <thread>

#include "zav_host.h"

namespace zavhost {

namespace {

constexpr std::array<std::int32_t, 26> kLetterValues = {
    1, 3, 3, 2, 1, 4, 2, 4, 1, 8,  10, 1,  2,  // A..M
    1, 1, 3, 8, 1, 1, 1, 1, 4, 10, 10, 10, 10  // N..Z
};

// Points of a word of 1, 2, ... 14 letters, then 15 letters or more.
constexpr std::array<std::int32_t, 15> kBogglePoints = {0, 0, 1, 1, 2, 3, 5, 11, 11, 11, 11, 11, 11, 11, 11};

// Written in UTF-8 here, one character per phoneme, and held in CP1252.
constexpr std::array<std::string_view, 3> kPhonemeSetsUtf8 = {
    "éèêEeaAoOiUuîûâôïÿüptkbdgfvszHjlrmNnG'x",  // fine
    "éèêeeaaoOiUuîîâôïÿüptkbdgfvszHjlrmNnG'r",  // medium
    "ééeeeaaooiUuîîâôiuUptkbdgfvszHjlrmNnG'r",  // coarse
};

const std::array<std::string, 3>& phonemeSets() {
    static const std::array<std::string, 3> sets = [] {
        std::array<std::string, 3> out;
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = utf8ToCp1252(kPhonemeSetsUtf8[i]).value_or("");
        return out;
    }();
    return sets;
}

}  // namespace

std::uint32_t scriptThreads(unsigned processors, int cpuMult, int cpuAdd) {
    long long n = (long long)std::max(processors, 1u) * cpuMult + cpuAdd;
    return std::uint32_t(std::clamp(n, 1LL, (long long)UINT32_MAX));
}

std::span<const std::int32_t, 26> defaultLetterValues() { return kLetterValues; }

std::span<const std::int32_t, 15> defaultBogglePoints() { return kBogglePoints; }

std::string_view phonemeSet(PhonemeSet set) { return phonemeSets()[std::size_t(set)]; }

ZavParmlist defaultOptions() {
    ZavParmlist o{};
    o.version = ZAV_INTERFACE_VERSION;
    o.mainVar = kDefaultMainVar;
    o.localVar = kDefaultLocalVar;
    o.threads = scriptThreads(std::thread::hardware_concurrency());
    o.phChunkNb = kDefaultPhChunkNb;
    o.phChunkNbT = kDefaultPhChunkNbT;
    o.stackSz = kDefaultStackSz;
    o.maxResults = kDefaultCapacity;
    o.letterValues = kLetterValues.data();
    o.tabPoints = kBogglePoints.data();
    o.phonemesChoix = phonemeSet(PhonemeSet::fine).data();
    o.phonemesRef = phonemeSet(PhonemeSet::fine).data();
    o.afficheTailleDico = 1;
    o.elimineDoublons = 1;
    o.selAbort = 1;
    o.dumpVarAbend = 1;
    return o;
}

}  // namespace zavhost
