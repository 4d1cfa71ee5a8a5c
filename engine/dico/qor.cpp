// RDC compression with a 4096-entry hash of 3-byte keys, the XOR scrambling of
// the whole file and the block reader and writer of the compressed format.
#include "dico/qor.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/message_box.h"
#include "zav_api.h"

namespace qor {

namespace {

// Scrambling key of the file format (not a secret: every file shares it).
constexpr char kKey[] = "Helix Ombra Quintessa Dravok 284";
// The key's 32 bytes let scramble wrap its position with "& 31" and XOR whole 32-byte turns from a
// doubled copy.
static_assert(sizeof kKey - 1 == 32);

// The limits follow from the item encodings: a long run stores r-19 in 12 bits, so 4095+19 = 4114;
// a long copy stores m-16 in one byte, so 255+16 = 271; an offset stores distance-3 in 12 bits, so
// 4095+3 = 4098.
constexpr int kMaxRun = 4114;
constexpr int kMaxCopy = 271;
constexpr int kMaxDistance = 4098;

// Output of one block: control words are reserved ahead of their 16 items.
class ItemWriter {
public:
    // Bytes 0 and 1 are the first group's control word, so items start at position 2.
    explicit ItemWriter(std::uint8_t* out) : out_(out) {}

    void literal(std::uint8_t b) {
        bits_ <<= 1;
        out_[pos_++] = b;
        ++items_;
    }
    void command(std::initializer_list<int> bytes) {
        bits_ = (bits_ << 1) | 1;
        for (int b : bytes) out_[pos_++] = std::uint8_t(b);
        ++items_;
    }
    // Closes a group of 16 items; false when the output grew past `limit`.
    bool endGroupIfFull(int limit) {
        if (items_ < 16) return true;
        putControl();
        ctrlPos_ = pos_;
        pos_ += 2;
        items_ = 0;
        bits_ = 0;
        return pos_ <= limit;
    }
    int finish() {
        // Unused bits are shifted out so the first item sits at bit 15, where decompress starts.
        // With 3 items 1,0,1 the bits 0b101 shifted by 13 set bits 15 and 13.
        bits_ <<= (16 - items_);
        putControl();
        return pos_;
    }

private:
    void putControl() {
        out_[ctrlPos_] = std::uint8_t(bits_ & 0xFF);
        out_[ctrlPos_ + 1] = std::uint8_t(bits_ >> 8);
    }
    std::uint8_t* out_;
    int pos_ = 2;
    int ctrlPos_ = 0;
    int items_ = 0;
    unsigned bits_ = 0;
};

int runLength(const std::uint8_t* in, int p, int n) {
    int r = 1;
    while (p + r < n && r < kMaxRun && in[p + r] == in[p]) ++r;
    return r;
}

void emitRun(ItemWriter& w, int r, std::uint8_t b) {
    // For example, a run of 20 bytes gives {0x11, 0x00, b}, which decompress reads as 0*16+1+19 =
    // 20. Runs of 3 to 18 use the two-byte form with high nibble 0.
    if (r >= 19)
        w.command({0x10 | ((r - 19) & 15), (r - 19) >> 4, b});
    else
        w.command({r - 3, b});
}

// Length of the match of q against p; the source never reaches p.
int matchLength(const std::uint8_t* in, int q, int p, int n) {
    int m = 0;
    while (m < kMaxCopy && p + m < n && q + m < p && in[q + m] == in[p + m]) ++m;
    return m;
}

// For example, a match of 5 at distance 100 has o = 97 and gives {0x51, 0x06}: high nibble 5 is
// the count, and 6*16+1+3 = 100 is the offset. Lengths 3 to 15 keep high nibbles 3 to 15, away
// from the run codes 0 and 1 and from 2.
void emitCopy(ItemWriter& w, int m, int distance) {
    int o = distance - 3;
    if (m < 16)
        w.command({(m << 4) | (o & 15), o >> 4});
    else
        w.command({0x20 | (o & 15), o >> 4, m - 16});
}

// A negative result marks a stored block, so callers tell it from a compressed length by its sign
// alone.
int store(const std::uint8_t* in, int n, std::uint8_t* out) {
    std::memcpy(out, in, std::size_t(n));
    return -n;
}

}  // namespace

int compress(const std::uint8_t* in, int n, std::uint8_t* out, std::int32_t* hashTable, int hashSize) {
    // Blocks under 19 bytes are always stored.
    if (n < 19) return store(in, n, out);
    ItemWriter w(out);
    for (int p = 0; p < n;) {
        // The run is only measured when the next byte repeats; otherwise r is 1.
        int r = (p + 1 < n && in[p + 1] == in[p]) ? runLength(in, p, n) : 1;
        if (r >= 3) {
            emitRun(w, r, in[p]);
            p += r;
        } else if (int m = 0; n - p >= 3) {
            // The mask needs hashSize to be a power of two. For bytes 0x41 0x42 0x43 the key is
            // 0x4142 ^ 0x434 = 0x4576, masked to 0x576.
            int key = (((in[p] << 8) | in[p + 1]) ^ ((in[p + 2] << 4) | (in[p] >> 4))) & (hashSize - 1);
            int q = hashTable[key];
            hashTable[key] = p;
            // An entry may come from an earlier block or from other bytes with the same key. The
            // range checks and the byte compare keep a match only when the bytes really agree.
            if (q >= 0 && q < p && p - q <= kMaxDistance && in[q] == in[p]) m = matchLength(in, q, p, n);
            if (m >= 3) {
                emitCopy(w, m, p - q);
                p += m;
            } else {
                w.literal(in[p++]);
            }
        } else {
            w.literal(in[p++]);
        }
        // One group adds at most 48 item bytes, so once the output passes n-48 the block is stored
        // instead.
        if (!w.endGroupIfFull(n - 48)) return store(in, n, out);
    }
    int L = w.finish();
    // A block that did not shrink is stored, so its length stays readable.
    return L >= n ? store(in, n, out) : L;
}

int decompress(const std::uint8_t* in, int L, std::uint8_t* out) {
    constexpr int cap = dicfile::kBlock;
    int ip = 0, op = 0;
    while (ip < L) {
        if (ip + 2 > L) return -1;
        // The control word is little-endian, and its bits are read from 15 down, one per item.
        unsigned ctrl = in[ip] | (in[ip + 1] << 8);
        ip += 2;
        for (int bit = 15; bit >= 0 && ip < L; --bit) {
            if (!(ctrl & (1u << bit))) {
                if (op >= cap) return -1;
                out[op++] = in[ip++];
                continue;
            }
            if (ip + 2 > L) return -1;
            int c = in[ip], d = in[ip + 1], h = c >> 4, l = c & 15;
            // Items with high nibble 1 (long run) or 2 (long copy) take three bytes; all others
            // take two.
            int size = (h == 1 || h == 2) ? 3 : 2;
            if (ip + size > L) return -1;
            int third = size == 3 ? in[ip + 2] : 0;
            ip += size;
            if (h <= 1) {
                int count = h == 0 ? l + 3 : d * 16 + l + 19;
                std::uint8_t b = std::uint8_t(h == 0 ? d : third);
                if (op + count > cap) return -1;
                std::memset(out + op, b, std::size_t(count));
                op += count;
            } else {
                int count = h == 2 ? third + 16 : h;
                // The offset is measured back from the present output position, so it must not
                // exceed the bytes already produced.
                int offset = d * 16 + l + 3;
                if (offset > op || op + count > cap) return -1;
                if (offset >= count) {  // what the writer makes: the source ends before the copy
                    std::memcpy(out + op, out + op - offset, std::size_t(count));
                    op += count;
                } else {
                    // When the source overlaps the destination, each byte reads one this loop has
                    // just written, repeating the last `offset` bytes.
                    for (int k = 0; k < count; ++k, ++op) out[op] = out[op - offset];
                }
            }
        }
    }
    return op;
}

// Whole turns of the key leave keyPos where it was; the key written twice lets
// a turn from any position read it straight.
void scramble(std::uint8_t* data, int n, int& keyPos) {
    std::uint8_t twice[64];
    std::memcpy(twice, kKey, 32);
    std::memcpy(twice + 32, kKey, 32);
    // A whole turn starting at keyPos reads 32 straight bytes of the doubled key and leaves keyPos
    // unchanged.
    const std::uint8_t* key = twice + keyPos;
    int i = 0;
    for (; i + 32 <= n; i += 32)
        for (int j = 0; j < 32; ++j) data[i + j] ^= key[j];
    for (; i < n; ++i) {
        data[i] ^= std::uint8_t(kKey[keyPos]);
        // Only the tail shorter than 32 bytes moves keyPos, so the reader and the writer stay in
        // step across calls.
        keyPos = (keyPos + 1) & 31;
    }
}

}  // namespace qor

// keyPos carries over from block to block, so every read must pass through here in file order.
bool dicoqor::readScrambled(std::uint8_t* to, int n) {
    if (std::fread(to, 1, std::size_t(n), file) != std::size_t(n)) return false;
    qor::scramble(to, n, keyPos);
    return true;
}

// The message names the file's path, and the file is closed before the error is returned.
int dicoqor::fail() {
    char text[2048];
    std::snprintf(text, sizeof text, "Dictionnaire \"%s\" non conforme au  format QOR", path.c_str());
    platform::messageBox(text, "Erreur", ZAV_ICON_ERROR);
    close();
    return -1;
}

// A file cut short ends the reader with an error but no message; the message
// box is for blocks whose contents break the format.
int dicoqor::cutShort() {
    close();
    return -1;
}

// Returns the bytes now in buf, 0 at the end marker or when closed, or -1 on error.
int dicoqor::readblock() {
    if (!isOpen) return 0;
    std::uint8_t head[2];
    if (!readScrambled(head, 2)) return cutShort();
    // A negative length is a stored block of -L bytes.
    int L = std::int16_t(head[0] | (head[1] << 8));
    if (L == 0) {
        close();
        return 0;
    }
    if (L > kBlock || L < -kBlock) return fail();
    if (L < 0) {
        if (!readScrambled(buf, -L)) return cutShort();
        return count = -L;
    }
    if (!readScrambled(packed, L)) return cutShort();
    int n = qor::decompress(packed, L, buf);
    if (n < 0) return fail();
    return count = n;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool writeScrambled(std::FILE* f, std::uint8_t* data, int n, int& keyPos) {
    qor::scramble(data, n, keyPos);
    return std::fwrite(data, 1, std::size_t(n), f) == std::size_t(n);
}

}  // namespace

int CreateFileQor(const std::string& path_) {
    // The path is cut to 256 characters before the ".txt" check.
    std::string path = path_.substr(0, 256);
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".txt") != 0) return 0;
    File in(std::fopen(path.c_str(), "rb"));
    if (!in) return 0;
    std::string outPath = path.substr(0, path.size() - 4) + ".qor";
    File out(std::fopen(outPath.c_str(), "wb"));
    if (!out) return 0;
    // Every entry starts at -1. The table is shared by all blocks, so compress may find positions
    // from earlier blocks.
    std::vector<std::int32_t> hash(qor::kHashSize, -1);
    std::vector<std::uint8_t> text(dicfile::kBlock), packed(qor::kMaxCompressed);
    int keyPos = 0;
    for (;;) {
        int n = int(std::fread(text.data(), 1, text.size(), in.get()));
        if (n == 0) break;
        int L = qor::compress(text.data(), n, packed.data(), hash.data(), qor::kHashSize);
        // The length goes out as a little-endian 16-bit value. A stored 16384-byte block writes
        // -16384 as 0x00 0xC0, which readblock reads back as -16384.
        std::uint8_t head[2] = {std::uint8_t(L & 0xFF), std::uint8_t((L >> 8) & 0xFF)};
        if (!writeScrambled(out.get(), head, 2, keyPos)) break;
        int size = L < 0 ? -L : L;
        // A short read means the last block was written; a block of exactly 16384 bytes ends the
        // loop on the next, empty, read.
        if (!writeScrambled(out.get(), packed.data(), size, keyPos) || n < dicfile::kBlock) break;
    }
    // A zero length is the end marker that makes readblock close and return 0.
    std::uint8_t end[2] = {0, 0};
    writeScrambled(out.get(), end, 2, keyPos);
    return 1;
}
