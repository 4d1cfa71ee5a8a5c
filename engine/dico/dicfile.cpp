// Plain-text block reading, word splitting and the merge choice of readers.
#include "dico/dicfile.h"

#include <sys/stat.h>

#include <algorithm>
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
        while (pos < count && buf[pos] >= 27) ++pos;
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

std::unique_ptr<dicfile> makeReader(const std::string& path, int number) {
    std::string u = upper256(path);
    if (u.find(".QOR") != std::string::npos || u.find(".POR") != std::string::npos)
        return std::make_unique<dicoqor>(path, number);
    return std::make_unique<dicotxt>(path, number);
}
