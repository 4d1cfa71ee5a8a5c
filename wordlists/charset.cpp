// Code point <-> UTF-8 / CP1252 conversion of the word-list tools. The CP1252
// table is taken from the shared platform conversion so that the two agree.
#include "charset.h"

#include <algorithm>
#include <array>

#include "platform/cp1252.h"

namespace wordlists {

namespace {

std::array<char32_t, 256> makeCp1252Table() {
    std::array<char32_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        Word w = fromUtf8(platform::cp1252ToUtf8(std::string(1, char(b))));
        table[std::size_t(b)] = w.empty() ? char32_t(b) : w[0];
    }
    return table;
}

const std::array<char32_t, 256>& cp1252Table() {
    static const std::array<char32_t, 256> table = makeCp1252Table();
    return table;
}

void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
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

// Sort key of one character: its CP1252 byte, or past every byte.
std::uint32_t orderKey(char32_t c) {
    int b = cp1252Byte(c);
    return b >= 0 ? std::uint32_t(b) : 256 + std::uint32_t(c);
}

}  // namespace

Word fromUtf8(std::string_view utf8) {
    Word out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        int extra = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        char32_t u = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + std::size_t(k) < utf8.size(); ++k)
            u = (u << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
        out += u;
        i += std::size_t(extra) + 1;
    }
    return out;
}

Word fromCp1252(std::string_view bytes) {
    const auto& table = cp1252Table();
    Word out(bytes.size(), 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = table[static_cast<unsigned char>(bytes[i])];
    return out;
}

std::string toUtf8(std::u32string_view word) {
    std::string out;
    out.reserve(word.size());
    for (char32_t c : word) appendUtf8(out, c);
    return out;
}

int cp1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    const auto& table = cp1252Table();
    for (int b = 0x80; b < 0xA0; ++b)
        if (table[std::size_t(b)] == c) return b;
    return -1;
}

std::optional<std::string> toCp1252(std::u32string_view word) {
    std::string out(word.size(), 0);
    for (std::size_t i = 0; i < word.size(); ++i) {
        int b = cp1252Byte(word[i]);
        if (b < 0) return std::nullopt;
        out[i] = char(b);
    }
    return out;
}

std::string toCp1252(std::u32string_view word, char replacement) {
    std::string out(word.size(), 0);
    for (std::size_t i = 0; i < word.size(); ++i) {
        int b = cp1252Byte(word[i]);
        out[i] = b < 0 ? replacement : char(b);
    }
    return out;
}

bool cp1252Less(std::u32string_view a, std::u32string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char32_t x, char32_t y) { return orderKey(x) < orderKey(y); });
}

}  // namespace wordlists
