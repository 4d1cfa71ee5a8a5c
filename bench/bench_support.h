// The engine of the in-process benchmarks: a facade with the host's default
// letter values and Boggle points, loaded with the default dictionary.
#pragma once

#include <filesystem>
#include <string>

#include "zav_api.h"
#include "zav_host.h"

namespace bench {

class Dictionary {
public:
    Dictionary(unsigned capacity, ZavCallback callback) {
        options = zavhost::defaultOptions();
        options.maxResults = capacity;
        options.callback = callback;
        options.afficheTailleDico = 0;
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
