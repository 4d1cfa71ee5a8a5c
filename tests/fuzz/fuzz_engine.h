// The engine as the fuzz targets drive it: one facade per process, reached through
// the public interface like any host, a host that answers every message without
// showing it, and scratch files the inputs are written to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "zav_api.h"

namespace fuzz {

// The process's facade, made on first use with the desktop program's default
// options and `capacity` results per list.
ZAV_API& engine(std::uint32_t capacity = 2000);

// The process's facade with the dictionary `path` loaded once; a load failure
// aborts, since no input can be judged without it.
ZAV_API& loadedEngine(std::uint32_t capacity, const char* path);

// Sets duplicate removal on the engine, calling SetOptions only on a change.
void setDuplicateRemoval(bool on);

// Writes the bytes to a file of this process's scratch folder; answers its path.
std::string scratchFile(std::string_view name, std::span<const std::uint8_t> bytes);

// Walks the loaded dictionary the way a host reads it after a load: word count,
// file list, one plain search over every word and a lookup.
void readBackDictionary(ZAV_API& api);

}  // namespace fuzz
