// Decoding of source files read by the reader: UTF-8 or CP1252 in, CP1252
// physical lines out.
#include "script/front/source_text.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

// Characters of CP1252 bytes 0x80..0x9F; the other bytes stand for themselves.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

int toCp1252(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u) return static_cast<int>(0x80 + i);
    return -1;
}

// One UTF-8 character at `i`, advancing it; nullopt when malformed.
std::optional<char32_t> decode(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : -1;
    if (extra < 0 || c > 0xF4) return std::nullopt;
    char32_t u = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return std::nullopt;
        u = (u << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (u < kMin[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return std::nullopt;
    return u;
}

bool isUtf8WithHighBytes(std::string_view s) {
    bool high = false;
    for (std::size_t i = 0; i < s.size();) {
        std::optional<char32_t> u = decode(s, i);
        if (!u) return false;
        high = high || *u >= 0x80;
    }
    return high;
}

// CP1252 form of a valid UTF-8 line; nullopt when a character has none.
std::optional<std::string> utf8Line(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        int c = toCp1252(*decode(s, i));
        if (c < 0) return std::nullopt;
        out += static_cast<char>(c);
    }
    return out;
}

std::vector<std::string_view> physicalLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

}  // namespace

SourceLines splitSourceLines(std::string_view bytes, std::size_t longest) {
    bool utf8 = isUtf8WithHighBytes(bytes);
    if (utf8 && bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    SourceLines out;
    int number = 0;
    for (std::string_view raw : physicalLines(bytes)) {
        ++number;
        std::string line(raw);
        if (utf8) {
            std::optional<std::string> converted = utf8Line(raw);
            if (!converted) {
                if (out.badLine == 0) out.badLine = number;
                continue;
            }
            line = std::move(*converted);
        }
        do {
            out.lines.push_back(line.substr(0, longest));
            line.erase(0, longest);
        } while (!line.empty());
    }
    return out;
}
