// Word lists as the tools see them: lines read from a UTF-8 or CP1252 file,
// and lists written in CP1252 with CRLF line ends, as dictionaries are.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charset.h"

namespace wordlists {

enum class Encoding { utf8, cp1252 };

struct WordList {
    std::vector<Word> lines;
    Encoding encoding = Encoding::utf8;
};

// Decodes a file's bytes and cuts them into lines. Valid UTF-8 holding a byte
// above 127 is read as UTF-8 (its byte-order mark dropped), anything else as
// CP1252. CR, LF and CRLF each end a line; empty lines are kept, and a final
// line end does not open an extra empty line.
WordList parseList(std::string_view bytes);

// nullopt when the file cannot be read.
std::optional<WordList> readList(const std::filesystem::path& path);

enum class WriteStatus { ok, openFailed, writeFailed };

// Writes each line (CP1252) followed by CR LF.
WriteStatus writeList(const std::filesystem::path& path, std::span<const std::string> lines);

}  // namespace wordlists
