// Code point <-> UTF-8 / CP1252 conversion of the word-list tools, on top of
// the shared platform conversion.
#include "charset.h"

#include <algorithm>
#include <array>

#include "zav_host.h"

namespace wordlists {

namespace {

// Sort key of one character: its CP1252 byte, or past every byte.
std::uint32_t orderKey(char32_t c) {
    // CP1252 bytes take keys 0 to 255, and a character the code page lacks takes 256 plus its code
    // point. For example, 'A' gets 65, while a character at 0x4E00 gets 0x4F00, so it sorts after
    // every byte.
    int b = cp1252Byte(c);
    return b >= 0 ? std::uint32_t(b) : 256 + std::uint32_t(c);
}

}  // namespace

// Undecodable input gives an empty word rather than an error.
Word fromUtf8(std::string_view utf8) { return zavhost::decodeUtf8(utf8).value_or(Word()); }

Word fromCp1252(std::string_view bytes) {
    Word out(bytes.size(), 0);
    // Each byte maps to exactly one code point, so the word is as long as the input. The cast
    // makes bytes above 127 index as 128 to 255.
    for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = zavhost::cp1252ToUnicode(static_cast<unsigned char>(bytes[i]));
    return out;
}

std::string toUtf8(std::u32string_view word) {
    std::string out;
    // This is only a lower bound, since each code point takes 1 to 4 UTF-8 bytes.
    out.reserve(word.size());
    for (char32_t c : word) zavhost::appendUtf8(out, c);
    return out;
}

int cp1252Byte(char32_t c) { return zavhost::unicodeToCp1252(c); }

std::optional<std::string> toCp1252(std::u32string_view word) {
    std::string out(word.size(), 0);
    for (std::size_t i = 0; i < word.size(); ++i) {
        int b = cp1252Byte(word[i]);
        // The first character without a byte rejects the whole word.
        if (b < 0) return std::nullopt;
        out[i] = char(b);
    }
    return out;
}

std::string toCp1252(std::u32string_view word, char replacement) {
    std::string out(word.size(), 0);
    for (std::size_t i = 0; i < word.size(); ++i) {
        int b = cp1252Byte(word[i]);
        // Replacing keeps the output the same length as the word.
        out[i] = b < 0 ? replacement : char(b);
    }
    return out;
}

bool cp1252Less(std::u32string_view a, std::u32string_view b) {
    // A proper prefix sorts first, so "AB" comes before "ABC".
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char32_t x, char32_t y) { return orderKey(x) < orderKey(y); });
}

}  // namespace wordlists
