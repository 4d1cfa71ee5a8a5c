// One dictionary word in the cell block: a fixed header followed by the source
// line, then the sorted letters and the run lists of distinct letter codes and
// counts. The letter-count vector lives in a separate aligned block.
#pragma once

#include <cstdint>
#include <cstring>

struct cell {
    cell* next;                        // next cell in dictionary order, null after the last
    const std::uint8_t* letterCodes;   // distinct letters as alphabet position + 1, zero-terminated
    const std::uint8_t* letterCounts;  // occurrences of each entry of letterCodes
    const char* sorted;                // letters in ascending signed-byte order
    const std::uint64_t* bits;         // letter-count vector, vecWords words
    std::uint8_t dicNum;               // file number of the word, from 1
    std::uint8_t len;                  // word length
    std::uint8_t mark;                 // work flag of searches, 0 after loading

    // The source line with every ";" turned into a zero byte; the word is the
    // text up to the first zero.
    char* text() { return reinterpret_cast<char*>(this + 1); }
    const char* text() const { return reinterpret_cast<const char*>(this + 1); }
    const char* word() const { return text(); }
};

static_assert(sizeof(cell) == 48);
