// UTF-8 <-> code page 1252 conversion, used at the edges of the engine by the
// command, the desktop program and the word-list tools.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Converts UTF-8 to CP1252. Characters CP1252 lacks become `replacement`, or
// make the conversion fail (nullopt) when `replacement` is 0. Malformed UTF-8
// fails too.
std::optional<std::string> utf8ToCp1252(std::string_view utf8, char replacement = 0);

std::string cp1252ToUtf8(std::string_view text);

// True when the text is well-formed UTF-8 (plain ASCII included).
bool isValidUtf8(std::string_view text);

// One character at a time: the Unicode character of a CP1252 byte, the byte of
// a character (-1 when CP1252 lacks it), and the UTF-8 form of a character.
char32_t cp1252ToUnicode(unsigned char c);
int unicodeToCp1252(char32_t u);
void appendUtf8(std::string& out, char32_t u);

// Decodes UTF-8 into characters; nullopt when it is malformed.
std::optional<std::u32string> decodeUtf8(std::string_view utf8);

// True when the text holds a byte above 127.
bool hasHighBytes(std::string_view text);

}  // namespace platform
