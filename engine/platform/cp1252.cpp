// Conversion tables between CP1252 and Unicode. Bytes 0x80..0x9F map to the
// typographic characters of the code page; the other bytes stand for the
// character of the same value (Latin-1).
#include "platform/cp1252.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

// Continuation bytes a UTF-8 lead byte announces, -1 when it cannot lead.
int continuationBytes(unsigned char lead) {
    // ASCII bytes stand alone and announce no continuation byte.
    if (lead < 0x80) return 0;
    // Continuation bytes 0x80..0xBF cannot lead. 0xC0 and 0xC1 could only start overlong two-byte
    // forms, and leads above 0xF4 would pass U+10FFFF, so all of these are refused here.
    if (lead < 0xC2 || lead > 0xF4) return -1;
    // Two-byte leads run from 0xC2 to 0xDF, three-byte leads from 0xE0 to 0xEF, and four-byte
    // leads from 0xF0 to 0xF4; for example 0xE2 announces 2 continuation bytes.
    return lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
}

// Number of bytes below 0x80 from `at` on.
std::size_t asciiRun(std::string_view text, std::size_t at) {
    // Answers 0 when `at` is already at the end or on a byte of 0x80 or above.
    std::size_t end = at;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
    return end - at;
}

}  // namespace

// Only the 32 bytes 0x80..0x9F go through the table, at index c - 0x80 (0x85 reads kHigh[5]);
// every other byte keeps its value.
char32_t cp1252ToUnicode(unsigned char c) { return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : char32_t(c); }

int unicodeToCp1252(char32_t u) {
    // These code points equal their byte. A value in 0x80..0x9F comes back only when the table
    // holds it, which is how the C1 controls standing in the table round-trip.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return int(u);
    // Linear search over 32 entries; the first match gives the byte 0x80 + i.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u) return int(0x80 + i);
    return -1;
}

void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        // Example: U+00E9 gives 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | (u >> 18));
        out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

std::optional<char32_t> decodeUtf8Char(std::string_view text, std::size_t& at) {
    // Expects `at` < text.size(); the lead is consumed before it is checked.
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int extra = continuationBytes(lead);
    // An ASCII byte is its own character. A byte that cannot lead fails with `at` already moved
    // past it.
    if (extra <= 0) return extra == 0 ? std::optional<char32_t>(lead) : std::nullopt;
    // The mask keeps the lead's payload bits: 0x1F for one continuation byte, 0x0F for two, 0x07
    // for three.
    std::uint32_t u = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A sequence cut by the end of the text, or a byte outside 10xxxxxx, fails the character.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return std::nullopt;
        u = (u << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms decode below the smallest value of their length. For example, E0 80 80 yields
    // 0, which is under 0x800, and is refused.
    if (u < kSmallest[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return std::nullopt;
    return char32_t(u);
}

std::optional<std::u32string> decodeUtf8(std::string_view utf8) {
    std::u32string out;
    // The byte count bounds the number of characters, so the output never reallocates.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::optional<char32_t> u = decodeUtf8Char(utf8, i);
        if (!u) return std::nullopt;
        out += *u;
    }
    return out;
}

std::optional<std::string> utf8ToCp1252(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // Runs of ASCII, most of a script or a word list, are copied as they are.
        const std::size_t ascii = asciiRun(utf8, i);
        out.append(utf8, i, ascii);
        i += ascii;
        // Stops here because decodeUtf8Char must not be called at the end of the text.
        if (i == utf8.size()) break;
        std::optional<char32_t> u = decodeUtf8Char(utf8, i);
        if (!u) return std::nullopt;
        int c = unicodeToCp1252(*u);
        if (c < 0) {
            // A zero replacement makes the conversion strict: the first character outside the code
            // page fails it.
            if (replacement == 0) return std::nullopt;
            // The cast through unsigned char keeps a high replacement byte as 128..255, so char(c)
            // stores that same byte.
            c = static_cast<unsigned char>(replacement);
        }
        out += char(c);
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    // One quarter more anticipates growth: each high byte becomes 2 or 3 UTF-8 bytes.
    out.reserve(text.size() + text.size() / 4);
    for (unsigned char c : text) appendUtf8(out, cp1252ToUnicode(c));
    return out;
}

bool isValidUtf8(std::string_view text) {
    // ASCII runs are skipped in bulk, so decodeUtf8Char only ever starts on a high byte; it also
    // advances `i` past each character it reads.
    for (std::size_t i = asciiRun(text, 0); i < text.size(); i += asciiRun(text, i))
        if (!decodeUtf8Char(text, i)) return false;
    return true;
}

bool hasHighBytes(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

}  // namespace platform
