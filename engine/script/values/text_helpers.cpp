// Text helpers: replacing every occurrence of a text, deleting the characters of a
// set, translating characters between two tables of the same length.
#include "script/values/text_helpers.h"

#include <cstring>

std::size_t strrep(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern would match at every position without moving forward, so it is refused
    // before any search.
    if (from.empty()) return 0;
    std::size_t count = 0;
    std::string out;
    std::size_t start = 0;
    // The next search starts just past the previous match, so inserted text is never searched
    // again: replacing "a" by "aa" in "aaa" gives "aaaaaa" and answers 3.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
        ++count;
    }
    // With no match the text is left as it was and no copy is made.
    if (count == 0) return 0;
    out.append(text, start);
    text = std::move(out);
    return count;
}

bool strrep(char* text, std::size_t size, std::string_view from, std::string_view to) {
    std::string result(text);
    strrep(result, from, to);
    // The result needs one byte more for its terminator, so a buffer of size 10 takes at most 9
    // characters.
    if (result.size() >= size) return false;
    std::memcpy(text, result.c_str(), result.size() + 1);
    return true;
}

void strdel(char* text, std::string_view set) {
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in)
        if (set.find(*in) == std::string_view::npos) *out++ = *in;
    *out = '\0';
}

void strdel(std::string& text, std::string_view set) {
    std::erase_if(text, [set](char c) { return set.find(c) != std::string_view::npos; });
}

void strtrans(char* text, const char* from, const char* to) {
    if (std::strlen(from) != std::strlen(to)) return;
    for (char* p = text; *p != '\0'; ++p)
        if (const char* hit = std::strchr(from, *p)) *p = to[hit - from];
}
