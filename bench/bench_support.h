// The engine of the in-process benchmarks: a facade with the host's default
// letter values and Boggle points, loaded with the default dictionary.
#pragma once

#include <filesystem>
#include <string>

#include "zav_api.h"

namespace bench {

class Dictionary {
public:
    Dictionary(unsigned capacity, ZavCallback callback) {
        static const std::int32_t values[26] = {1, 3, 3, 2, 1, 4, 2, 4, 1, 8,  10, 1,  2,
                                                1, 1, 3, 8, 1, 1, 1, 1, 4, 10, 10, 10, 10};
        static const std::int32_t points[15] = {0, 0, 1, 1, 2, 3, 5, 11, 11, 11, 11, 11, 11, 11, 11};
        options.version = ZAV_INTERFACE_VERSION;
        options.maxResults = capacity;
        options.letterValues = values;
        options.tabPoints = points;
        options.callback = callback;
        options.elimineDoublons = 1;
        engine = GetZAV_I(&options);
        std::string path = std::string(ZAV_DATA_DIR) + "/francais.qor";
        loaded = std::filesystem::exists(path) && engine->BuildDico(path.c_str(), false) == 0;
    }
    ~Dictionary() { FreeZAV_I(engine); }
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    ZavParmlist options{};
    ZAV_API* engine = nullptr;
    bool loaded = false;
};

}  // namespace bench
