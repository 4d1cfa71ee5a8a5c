// Dictionary images in the user's cache: the key of a load, the region at its
// reserved address, the header and checksum that an image must pass, and the
// writing of a new image beside the old one, renamed into place.
#include "dico/dico_image.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "dico/cell.h"

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
// With ZAV_NO_IMAGE defined, loadKey answers an empty key, and reserve, map and save each give up
// on an empty key, so every load stays on the heap.
#define ZAV_NO_IMAGE 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ZAV_NO_IMAGE 1  // the thread sanitizer keeps the addresses images use
#endif

namespace dicoimage {

namespace {

// Bumped whenever cells, vectors or their making change.
constexpr std::uint32_t kVersion = 3;
// Compared byte for byte by plausible, together with kVersion and the size of cell, so an image of
// another layout is refused before any offset in it is trusted.
constexpr char kMagic[8] = {'Z', 'A', 'V', 'D', 'I', 'C', 'O', '\1'};
// Regions live in slots of 16 GB from 32 TB up, far from what the system
// hands out by itself; the key chooses the slot.
constexpr std::uintptr_t kFirstSlot = std::uintptr_t(1) << 45;
constexpr std::size_t kSlotBits = 34;
// Regions span 2^45 up to 2^45 + 1024 * 2^34; two keys whose hashes agree modulo 1024 want the
// same slot, and the second mapping then fails instead of replacing the first.
constexpr std::size_t kSlots = 1024;
// Images kept in the cache folder; the oldest go first.
constexpr std::size_t kKeptImages = 8;

// Written at the start of the header page and read back with pread; the key bytes follow it in
// that page, and only bytes from Region::kHeader on are checksummed.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t cellBytes;
    // The region's address when saved; map places the file there again, so the pointer-sized index
    // entries stay valid without relocation.
    std::uint64_t address;
    std::uint64_t size;
    std::uint64_t vectorsAt;
    std::uint64_t indexAt;
    std::uint64_t checksum;  // of every byte after the header page
    std::int32_t nWords;
    std::int32_t nIndex;
    std::int32_t vecWords;
    std::uint32_t alphabetLength;
    std::uint64_t byteTotal;
    std::uint64_t allocated;
    char alphabet[256];
    std::uint32_t keyLength;  // the key follows the header
};
// The key must fit in the header page after the struct; a longer key makes loadKey answer an empty
// key and save refuse.
constexpr std::size_t kMaxKey = Region::kHeader - sizeof(Header);

// 64-bit FNV-1a over the bytes; it picks both the slot and the file name, so one key always means
// one path and one address.
std::uint64_t hashOf(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return h;
}

std::uintptr_t slotAddress(const std::string& key) {
    // Example: a hash with remainder 3 gives 2^45 + 3 * 2^34 = 0x200C00000000.
    return kFirstSlot + (std::uintptr_t(hashOf(key) % kSlots) << kSlotBits);
}

// A position-weighted sum in the manner of Fletcher's, over four lanes of 64
// bits: any changed, lost or moved word changes it, and it runs at memory
// speed (the lanes are added as vectors).
std::uint64_t checksum(const std::uint8_t* p, std::size_t n) {
    // Each 32-byte block is read as four 64-bit words; lane k keeps a running sum and a sum of
    // those sums, which weights a word by its position. With n = 70, two blocks are summed and 6
    // tail bytes remain.
    std::uint64_t sum[4] = {}, weighted[4] = {};
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        std::uint64_t w[4];
        std::memcpy(w, p + i, 32);
        for (int k = 0; k < 4; ++k) {
            sum[k] += w[k];
            weighted[k] += sum[k];
        }
    }
    // Tail bytes under 32 are hashed with the FNV step, seeded by the length; then each lane's two
    // totals are folded in.
    std::uint64_t h = n;
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    for (int k = 0; k < 4; ++k) h = (h ^ sum[k]) * 0x9E3779B97F4A7C15ull ^ (weighted[k] + std::uint64_t(k));
    return h;
}

// XDG_CACHE_HOME counts only when absolute, then HOME plus .cache; an empty answer empties
// imagePath, which turns images off.
std::string cacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/verbolune";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/verbolune";
    return "";
}

// Rounds up to 4096 bytes: 0 stays 0, 4096 stays 4096, 4097 becomes 8192.
std::size_t pageRound(std::size_t n) { return (n + 4095) & ~std::size_t(4095); }

void* mapAt(std::uintptr_t address, std::size_t size, int flags, int fd) {
    void* want = reinterpret_cast<void*>(address);
    // MAP_FIXED_NOREPLACE fails rather than replace a mapping already at the slot; MAP_PRIVATE
    // keeps writes to the region out of the file behind it.
    void* got = mmap(want, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED_NOREPLACE | flags, fd, 0);
    if (got == MAP_FAILED) return nullptr;
    if (got != want) {  // a kernel without MAP_FIXED_NOREPLACE took it as a hint
        munmap(got, size);
        return nullptr;
    }
    return got;
}

class Fd {
public:
    explicit Fd(int fd_) : fd(fd_) {}
    ~Fd() {
        if (fd >= 0) close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

// The header agrees with the key, the file and itself.
bool plausible(const Header& h, const std::string& key, std::size_t fileSize) {
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion || h.cellBytes != sizeof(cell))
        return false;
    if (h.size != fileSize || h.address != slotAddress(key) || h.size > (std::size_t(1) << kSlotBits)) return false;
    // One index entry per 8 words plus one (20 words give 3); below, one vector word per 16
    // letters (26 letters give 2), with at least one per cell.
    if (h.nWords < 1 || h.nIndex != h.nWords / 8 + 1 || h.alphabetLength >= 256) return false;
    if (h.vecWords != std::int32_t(h.alphabetLength + 15) / 16) return false;
    std::uint64_t vectorBytes = std::uint64_t(h.nWords) * std::uint64_t(std::max(h.vecWords, 1)) * 8;
    // Layout: header page, byteTotal bytes of cells, vectors, index pointers, then one byte per
    // word; both offsets 8-aligned and all inside the file.
    return Region::kHeader + h.byteTotal <= h.vectorsAt && h.vectorsAt + vectorBytes <= h.indexAt &&
           h.indexAt + std::uint64_t(h.nIndex) * sizeof(void*) + std::uint64_t(h.nWords) <= h.size &&
           h.vectorsAt % 8 == 0 && h.indexAt % 8 == 0;
}

// Removes the oldest images past kKeptImages and leftovers of writers that died.
void prune(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> images;
    // Temporary files older than an hour are leftovers; younger ones may belong to a writer still
    // running.
    auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        auto when = entry.last_write_time(error);
        if (error) continue;
        if (name.rfind("dico-", 0) != 0) continue;
        if (name.find(".tmp.") != std::string::npos) {
            if (now - when > std::chrono::hours(1)) std::filesystem::remove(entry.path(), error);
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".img") == 0) {
            images.emplace_back(when, entry.path());
        }
    }
    if (images.size() <= kKeptImages) return;
    std::sort(images.begin(), images.end());
    // Sorted oldest first: with 11 images, i runs 0 to 2, removing three and keeping kKeptImages.
    for (std::size_t i = 0; i + kKeptImages < images.size(); ++i) std::filesystem::remove(images[i].second, error);
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // At most 1 GiB per call; EINTR retries, and a zero or failed write ends with false.
        ssize_t n = write(fd, data, std::min<std::size_t>(size, std::size_t(1) << 30));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

}  // namespace

std::string loadKey(const std::vector<std::string>& files, bool phonetic, bool doublons, std::string_view phonemes) {
#ifdef ZAV_NO_IMAGE
    (void)files, (void)phonetic, (void)doublons, (void)phonemes;
    return "";
#else
    // Changing an option or a file's path, device, inode, size or modification time gives another
    // key, so another file name and slot.
    std::string key = "phonetic=" + std::to_string(phonetic) + ";doublons=" + std::to_string(doublons) +
                      ";phonemes=" + std::string(phonemes) + ";";
    for (const std::string& f : files) {
        char resolved[PATH_MAX];
        struct stat info {};
        // A file that cannot be resolved or is not regular empties the key, so the load runs
        // without an image.
        if (realpath(f.c_str(), resolved) == nullptr || stat(resolved, &info) != 0 || !S_ISREG(info.st_mode)) return "";
        char identity[160];
        std::snprintf(identity, sizeof identity, ":%llu:%llu:%lld:%lld.%09ld;", (unsigned long long)info.st_dev,
                      (unsigned long long)info.st_ino, (long long)info.st_size, (long long)info.st_mtim.tv_sec,
                      info.st_mtim.tv_nsec);
        key += resolved;
        key += identity;
    }
    return key.size() <= kMaxKey ? key : "";
#endif
}

std::string imagePath(const std::string& key) {
    std::string folder = cacheFolder();
    if (folder.empty() || key.empty()) return "";
    char name[40];
    // Two keys with equal hashes share this name; map compares the whole stored key and refuses
    // the other's image.
    std::snprintf(name, sizeof name, "/dico-%016llx.img", (unsigned long long)hashOf(key));
    return folder + name;
}

Region::Region(std::uint8_t* base_, std::size_t size_, std::size_t vectorsAt_, std::size_t indexAt_)
    : base(base_), size(size_), vectorsAt(vectorsAt_), indexAt(indexAt_) {}

Region::~Region() { munmap(base, size); }

std::unique_ptr<Region> Region::reserve(const std::string& key, std::size_t cells, std::size_t vectors,
                                        std::size_t index, std::size_t words) {
    if (key.empty() || imagePath(key).empty()) return nullptr;
    // Cells start right after the header page and each later part on a page boundary; the last
    // part holds the index pointers, then one byte per word.
    std::size_t vectorsAt = pageRound(kHeader + cells);
    std::size_t indexAt = vectorsAt + pageRound(vectors);
    std::size_t size = pageRound(indexAt + index * sizeof(void*) + words);
    // A region larger than its 16 GB slot would overlap the next slot.
    if (size > (std::size_t(1) << kSlotBits)) return nullptr;
    void* at = mapAt(slotAddress(key), size, MAP_ANONYMOUS, -1);
    if (at == nullptr) return nullptr;
    madvise(at, size, MADV_HUGEPAGE);
    return std::unique_ptr<Region>(new Region(static_cast<std::uint8_t*>(at), size, vectorsAt, indexAt));
}

std::unique_ptr<Region> Region::map(const std::string& key, Facts& facts) {
    std::string path = imagePath(key);
    if (path.empty()) return nullptr;
    // O_NOFOLLOW refuses a symbolic link at the image path.
    Fd fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    // Only the user's own image, which nobody else may have written.
    if (info.st_uid != geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return nullptr;
    std::size_t fileSize = std::size_t(info.st_size);
    Header h{};
    // The header is read with pread before any mapping, so a file failing the checks is never
    // mapped; keyLength is bounded before the string is sized from it.
    if (fileSize < kHeader || pread(fd.get(), &h, sizeof h, 0) != ssize_t(sizeof h)) return nullptr;
    std::string stored(h.keyLength <= kMaxKey ? h.keyLength : 0, '\0');
    if (h.keyLength > kMaxKey || pread(fd.get(), stored.data(), stored.size(), sizeof h) != ssize_t(stored.size()) ||
        stored != key || !plausible(h, key, fileSize))
        return nullptr;
    // Mapped privately: the file is never written, and pages come from the
    // file cache many at a fault.
    void* at = mapAt(h.address, fileSize, 0, fd.get());
    if (at == nullptr) return nullptr;
    std::unique_ptr<Region> region(
        new Region(static_cast<std::uint8_t*>(at), fileSize, std::size_t(h.vectorsAt), std::size_t(h.indexAt)));
    // On a mismatch the unique_ptr unmaps the region; facts are filled only after every check has
    // passed.
    if (checksum(region->base + kHeader, fileSize - kHeader) != h.checksum) return nullptr;
    facts.nWords = h.nWords;
    facts.nIndex = h.nIndex;
    facts.vecWords = h.vecWords;
    facts.byteTotal = h.byteTotal;
    facts.allocated = h.allocated;
    facts.alphabet.assign(h.alphabet, h.alphabetLength);
    return region;
}

bool Region::save(const std::string& key, const Facts& facts) const {
    std::string path = imagePath(key);
    if (path.empty() || key.size() > kMaxKey || facts.alphabet.size() >= 256) return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.cellBytes = sizeof(cell);
    h.address = reinterpret_cast<std::uintptr_t>(base);
    h.size = size;
    h.vectorsAt = vectorsAt;
    h.indexAt = indexAt;
    h.nWords = facts.nWords;
    h.nIndex = facts.nIndex;
    h.vecWords = facts.vecWords;
    h.alphabetLength = std::uint32_t(facts.alphabet.size());
    std::memcpy(h.alphabet, facts.alphabet.data(), facts.alphabet.size());
    h.byteTotal = facts.byteTotal;
    h.allocated = facts.allocated;
    h.keyLength = std::uint32_t(key.size());
    // Taken before the header page is written, since it covers only the bytes after it; zeroing
    // that page first leaves the bytes after the key at zero.
    h.checksum = checksum(base + kHeader, size - kHeader);
    std::memset(base, 0, kHeader);
    std::memcpy(base, &h, sizeof h);
    std::memcpy(base + sizeof h, key.data(), key.size());

    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return false;
    // The folder is restricted to its owner; a failure here does not stop the save.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    std::random_device random;
    // Process id plus a random number keep concurrent writers apart, and O_EXCL refuses a name
    // that exists.
    std::string temporary = path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(random());
    Fd fd(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) return false;
    bool written = writeAll(fd.get(), base, size);
    // The rename replaces the image in one step, so a reader opens either the old file or the
    // complete new one; on failure the partial file is removed.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    prune(folder);
    return true;
}

}  // namespace dicoimage
