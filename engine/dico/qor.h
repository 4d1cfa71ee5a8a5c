// The compressed dictionary format (.qor / .por): 16384-byte pieces of the text
// list, each RDC-compressed or stored, the whole file XOR-scrambled with a
// fixed key. Holds the codec, the block reader and the writer.
#pragma once

#include <cstdint>
#include <string>

#include "dico/dicfile.h"

namespace qor {

constexpr int kHashSize = 4096;
// Largest compressed block the reader accepts, with room for a final control word.
constexpr int kMaxCompressed = dicfile::kBlock + 4;

// Compresses n bytes (n <= 16384). Returns the compressed length L > 0, or -n
// when the block is stored as is (copied to `out`). `hashTable` holds input
// positions (-1 for none) and may keep stale ones from earlier blocks.
int compress(const std::uint8_t* in, int n, std::uint8_t* out, std::int32_t* hashTable, int hashSize);

// Decompresses L bytes into `out` (capacity 16384). Returns the bytes
// produced, or -1 when the data is malformed.
int decompress(const std::uint8_t* in, int L, std::uint8_t* out);

// XORs bytes with the key, continuing from `keyPos`.
void scramble(std::uint8_t* data, int n, int& keyPos);

}  // namespace qor

// Reader of a compressed dictionary file.
class dicoqor : public dicfile {
public:
    using dicfile::dicfile;
    int readblock() override;

private:
    int fail();
    int cutShort();
    bool readScrambled(std::uint8_t* to, int n);

    int keyPos = 0;
    std::uint8_t packed[qor::kMaxCompressed];
};

// Writes `path` (ending in ".txt") as the same path ending in ".qor".
// Returns 1 when a file was written, 0 when nothing was done.
int CreateFileQor(const std::string& path);
