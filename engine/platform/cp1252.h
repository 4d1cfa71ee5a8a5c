// UTF-8 <-> CP1252, the one conversion of the system: the engine's reader uses it
// for UTF-8 #include files, and the host-side library (zav_host.h) compiles this
// same code for the command, the desktop program and the word-list tools.
// Standard library only, so that both sides may include it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character of a CP1252 byte. The five bytes the code page leaves
// undefined stand for the C1 control of the same value, so every byte survives
// a round trip.
char32_t cp1252ToUnicode(unsigned char c);
// The CP1252 byte of a character, or -1 when the code page lacks it.
int unicodeToCp1252(char32_t u);
// Appends the UTF-8 form of a character.
void appendUtf8(std::string& out, char32_t u);

// Decodes the UTF-8 character at `at`, moving `at` past it; nullopt when the
// bytes there are malformed (cut, overlong, surrogate, past U+10FFFF).
std::optional<char32_t> decodeUtf8Char(std::string_view text, std::size_t& at);
// Decodes a whole text; nullopt when it is malformed.
std::optional<std::u32string> decodeUtf8(std::string_view utf8);

// Converts UTF-8 to CP1252. Characters CP1252 lacks become `replacement`, or
// make the conversion fail (nullopt) when `replacement` is 0. Malformed UTF-8
// fails too.
std::optional<std::string> utf8ToCp1252(std::string_view utf8, char replacement = 0);
std::string cp1252ToUtf8(std::string_view text);

// True when the text is well-formed UTF-8 (plain ASCII included).
bool isValidUtf8(std::string_view text);
// True when the text holds a byte above 127.
bool hasHighBytes(std::string_view text);

}  // namespace platform
