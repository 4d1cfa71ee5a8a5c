// The reference dictionary of the new-dictionary tool: words it holds are left
// out of the new dictionary. It lives in the engine's second dictionary slot
// (BuildDico2) and is asked through SearchWord2.
#pragma once

#include <string>

#include "zav_api.h"

namespace wordlists {

class ReferenceDico {
public:
    explicit ReferenceDico(ZAV_API& engine) : engine_(engine) {}

    // Loads a ";"-separated file list; answers BuildDico2's code (0 loaded).
    int load(const std::string& files);
    bool loaded() const { return loaded_; }
    // True when the loaded reference holds the word (CP1252).
    bool contains(const std::string& word) const;

private:
    ZAV_API& engine_;
    bool loaded_ = false;
};

}  // namespace wordlists
