// Text of a source file read by the engine itself (#include): its encoding
// (UTF-8 as typed on this platform, or CP1252) and its physical lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SourceLines {
    std::vector<std::string> lines;  // CP1252, without line ends
    int badLine = 0;                 // first line holding a character CP1252 lacks, or 0
};

// Splits a file's bytes into physical lines (CR, LF and CRLF end a line; a line
// longer than `longest` arrives as several). Valid UTF-8 holding non-ASCII
// characters is converted to CP1252, a UTF-8 byte order mark dropped; other
// bytes are taken as CP1252.
SourceLines splitSourceLines(std::string_view bytes, std::size_t longest);
