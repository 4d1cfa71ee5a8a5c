// Text helpers shared by the engine's script code: replacing every occurrence of
// a text, deleting every character of a set, translating characters in place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Replaces every occurrence of `from` by `to`, left to right, without rescanning
// the replacements; answers the number of replacements.
std::size_t strrep(std::string& text, std::string_view from, std::string_view to);
// The same in a zero-terminated buffer of `size` bytes; false (text unchanged)
// when the result would not fit.
bool strrep(char* text, std::size_t size, std::string_view from, std::string_view to);
// Removes in place every character of `text` that occurs in `set`.
void strdel(char* text, std::string_view set);
void strdel(std::string& text, std::string_view set);
// When `from` and `to` have the same length, replaces in place each character of
// `text` found in `from` by the character at the same position in `to` (the first
// occurrence in `from` counts); otherwise nothing changes.
void strtrans(char* text, const char* from, const char* to);
