// Readers of dictionary files: one per file of a load, each delivering its
// words one by one from 16384-byte blocks, and the merge over all of them in
// sorted order.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class dicfile {
public:
    static constexpr int kBlock = 16384;
    static constexpr int kMaxWord = 100;

    dicfile(std::string path, int number);
    virtual ~dicfile();
    dicfile(const dicfile&) = delete;
    dicfile& operator=(const dicfile&) = delete;

    // Bytes now in `buf`; 0 at the end of the file; negative on an error.
    virtual int readblock();
    // Makes the next word current, or marks the end of the file.
    void ReadWord();

    char word[kMaxWord + 1] = {};
    int wordLen = 0;
    int number;
    bool isOpen = false;
    bool hasWord = false;
    bool failed = false;  // a read or format error ended the file early

protected:
    void close();

    std::FILE* file = nullptr;
    std::string path;
    unsigned char buf[kBlock];
    int count = 0;
    int asked = 0;
    int pos = 0;

private:
    void endOfFile();
    bool scanLine();
    bool afterCR = false;  // a line feed right after a carriage return ends nothing
};

// Plain text list.
class dicotxt : public dicfile {
public:
    using dicfile::dicfile;
};

// The readers of one load, in load order.
class DicReaders {
public:
    void add(std::unique_ptr<dicfile> reader) { readers.push_back(std::move(reader)); }
    // Unfinished reader holding the smallest current word (byte order);
    // earlier wins ties; null when every file is finished.
    dicfile* Smallest() const;
    bool isAnyNotEmpty() const;
    bool empty() const { return readers.empty(); }

private:
    std::vector<std::unique_ptr<dicfile>> readers;
};

// Shows the missing-file message box for `path`.
void reportMissingFile(std::string_view path);

// Whether a file is read as compressed: its name contains ".QOR" or ".POR"
// (case-insensitive, within its first 256 characters).
bool isCompressedName(const std::string& path);
// Makes the reader suited to a file: compressed or plain text.
std::unique_ptr<dicfile> makeReader(const std::string& path, int number);
