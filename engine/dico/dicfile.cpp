// Plain-text block reading, word splitting and the merge choice of readers.
#include "dico/dicfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "dico/qor.h"
#include "platform/message_box.h"
#include "zav_api.h"

namespace {

constexpr char kEndWord[] = "\xFF\xFF";

std::string upper256(const std::string& s) {
    std::string u = s.substr(0, 256);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return u;
}

// Position of the first byte below 27 (a control byte) in [from, to), or `to`.
// Eight bytes are tested at a time: (x - 27 x ones) & ~x & highs flags exactly
// the lowest byte below 27, whatever the bytes above it.
int firstControl(const unsigned char* b, int from, int to) {
    int i = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
        for (; i + 8 <= to; i += 8) {
            std::uint64_t x;
            std::memcpy(&x, b + i, 8);
            if (std::uint64_t t = (x - 27 * ones) & ~x & highs) return i + std::countr_zero(t) / 8;
        }
    }
    while (i < to && b[i] >= 27) ++i;
    return i;
}

// Only a regular file is a word list: a directory opens for reading here but
// reads as nothing, which would load as an empty list.
bool isRegularFile(std::FILE* file) {
    struct stat info {};
    return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void reportMissingFile(std::string_view path) {
    char text[2048];
    std::snprintf(text, sizeof text, "Fichier dictionnaire \"%.*s\" introuvable ou invalide", int(path.size()),
                  path.data());
    platform::messageBox(text, "Erreur", ZAV_ICON_ERROR);
}

dicfile::dicfile(std::string path_, int number_) : number(number_), path(std::move(path_)) {
    file = std::fopen(path.c_str(), "rb");
    if (file != nullptr && !isRegularFile(file)) close();
    if (file == nullptr) {
        reportMissingFile(path);
        return;
    }
    isOpen = true;
    hasWord = true;
}

dicfile::~dicfile() { close(); }

void dicfile::close() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
    isOpen = false;
}

int dicfile::readblock() {
    if (!isOpen) return 0;
    if (count != asked) {  // the previous read came up short: end of file
        close();
        return 0;
    }
    asked = kBlock;
    count = int(std::fread(buf, 1, kBlock, file));
    return std::ferror(file) ? -1 : count;
}

void dicfile::endOfFile() {
    hasWord = false;
    std::memcpy(word, kEndWord, sizeof kEndWord);
    wordLen = 2;
}

// A line ends at a carriage return or a line feed; CRLF is one line end. Other
// control bytes are skipped, and bytes past 100 characters are dropped.
void dicfile::ReadWord() {
    wordLen = 0;
    word[0] = 0;
    if (!hasWord) return endOfFile();
    for (;;) {
        if (scanLine()) return;
        int n = readblock();
        if (n < 0) {
            failed = true;
            return endOfFile();
        }
        if (n > 0) {
            pos = 0;
            continue;
        }
        if (wordLen == 0) return endOfFile();
        word[wordLen] = 0;
        pos = count = 0;  // the file is closed: the next call reports the end
        return;
    }
}

// Appends the bytes of the current line found in `buf`; true when the line ended.
bool dicfile::scanLine() {
    while (pos < count) {
        int start = pos;
        pos = firstControl(buf, pos, count);
        if (pos > start) {
            afterCR = false;
            int n = std::min(pos - start, kMaxWord - wordLen);
            std::memcpy(word + wordLen, buf + start, std::size_t(n));
            wordLen += n;
        }
        if (pos == count) break;
        unsigned char c = buf[pos++];
        bool ends = c == '\r' || (c == '\n' && !afterCR);
        afterCR = c == '\r';
        if (ends) {
            word[wordLen] = 0;
            return true;
        }
    }
    return false;
}

// A finished reader is never chosen again, whatever the other files hold: its
// end marker does not sort after every word (a line may hold 0xFF bytes too).
dicfile* DicReaders::Smallest() const {
    dicfile* best = nullptr;
    for (const auto& r : readers)
        if (r->hasWord && (best == nullptr || std::strcmp(r->word, best->word) < 0)) best = r.get();
    return best;
}

bool DicReaders::isAnyNotEmpty() const {
    for (const auto& r : readers)
        if (r->hasWord) return true;
    return false;
}

bool isCompressedName(const std::string& path) {
    std::string u = upper256(path);
    return u.find(".QOR") != std::string::npos || u.find(".POR") != std::string::npos;
}

std::unique_ptr<dicfile> makeReader(const std::string& path, int number) {
    if (isCompressedName(path)) return std::make_unique<dicoqor>(path, number);
    return std::make_unique<dicotxt>(path, number);
}
