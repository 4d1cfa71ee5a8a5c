// One dictionary word in the cell block: a small header, then the source line,
// then the sorted letters and the run lists of distinct letter codes and
// counts. The letter-count vector lives in a separate aligned block.
#pragma once

#include <cstdint>
#include <cstring>

struct cell {
    cell* next;                 // next cell in dictionary order, null after the last
    const std::uint64_t* bits;  // letter-count vector, vecWords words
    std::uint8_t dicNum;        // file number of the word, from 1
    std::uint8_t len;           // word length
    std::uint8_t mark;          // work flag of searches, 0 after loading
    std::uint8_t tail;          // offset of the sorted letters from text()

    // The source line with every ";" turned into a zero byte; the word is the
    // text up to the first zero.
    char* text() { return reinterpret_cast<char*>(this + 1); }
    const char* text() const { return reinterpret_cast<const char*>(this + 1); }
    const char* word() const { return text(); }
    // The word's letters in ascending signed-byte order (len of them).
    const char* sorted() const { return text() + tail; }
    // Distinct letters as alphabet position + 1, zero-terminated, in sorted order.
    const std::uint8_t* letterCodes() const { return reinterpret_cast<const std::uint8_t*>(sorted()) + len + 1; }
    // Occurrences of each entry of letterCodes.
    const std::uint8_t* letterCounts() const { return letterCodes() + len + 1; }
};

static_assert(sizeof(cell) == 24);
