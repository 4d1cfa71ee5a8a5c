// The dictionary image: the cells, letter-count vectors and index of a large
// load, written once to the user's cache and mapped back by the next load of
// the same files with the same options, at the address where they were built,
// so that their pointers hold. An image is used only once checked whole and
// made for those files; anything else is ignored and made again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dicoimage {

// Smaller loads are quick enough without an image.
constexpr int kMinWords = 50000;

// What a load depends on: every file (its full path, device, inode, size and
// modification time) and the options that change the cells. Empty when a
// file cannot be looked at or images are not made on this build.
std::string loadKey(const std::vector<std::string>& files, bool phonetic, bool doublons, std::string_view phonemes);

// What the dictionary needs to be rebuilt from an image besides its bytes.
struct Facts {
    std::int32_t nWords = 0;
    std::int32_t nIndex = 0;
    std::int32_t vecWords = 0;
    std::uint64_t byteTotal = 0;
    std::uint64_t allocated = 0;
    std::string alphabet;
};

// A region at the address reserved for a key: the header page, then the cells,
// the vectors, the index and the cell steps. Unmapped when destroyed.
class Region {
public:
    static constexpr std::size_t kHeader = 4096;

    // An empty region for a load of `cells` bytes of cells, `vectors` bytes of
    // vectors, `index` entries and `words` cell steps; null when the address
    // is taken or the key is empty.
    static std::unique_ptr<Region> reserve(const std::string& key, std::size_t cells, std::size_t vectors,
                                           std::size_t index, std::size_t words);
    // The image saved for the key, mapped and checked; null when there is none
    // or it is refused (stale, foreign, damaged, cut short, not the user's).
    static std::unique_ptr<Region> map(const std::string& key, Facts& facts);
    ~Region();
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    std::uint8_t* cells() const { return base + kHeader; }
    std::uint64_t* vectors() const { return reinterpret_cast<std::uint64_t*>(base + vectorsAt); }
    void** index() const { return reinterpret_cast<void**>(base + indexAt); }
    // One byte per cell after the `index` entries.
    std::uint8_t* steps(std::size_t index) const { return base + indexAt + index * sizeof(void*); }

    // Writes the region to the cache under the key (a new file renamed into
    // place, so that a reader sees a whole image or none); false when it could
    // not be written.
    bool save(const std::string& key, const Facts& facts) const;

private:
    Region(std::uint8_t* base, std::size_t size, std::size_t vectorsAt, std::size_t indexAt);

    std::uint8_t* base;
    std::size_t size;
    std::size_t vectorsAt;
    std::size_t indexAt;
};

// The file an image of the key goes to, or empty without a cache folder.
std::string imagePath(const std::string& key);

}  // namespace dicoimage
