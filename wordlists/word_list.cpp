// Reading and writing word-list files: encoding choice, line splitting, and
// the CP1252 / CRLF output the engine's readers expect.
#include "word_list.h"

#include <fstream>
#include <iterator>

#include "zav_host.h"

namespace wordlists {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::vector<Word> splitLines(std::u32string_view text) {
    std::vector<Word> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only CR and LF end a line; every other character stays in the line, including other
        // control characters.
        if (text[i] != U'\r' && text[i] != U'\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // CRLF is taken as one line end, while a lone CR or LF each ends a line, so "a\n\nb" gives
        // "a", "", "b".
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        start = i + 1;
    }
    // Text after the last line end becomes the final line. When the text ends with a line end,
    // start equals the size, so no empty line is added.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace

WordList parseList(std::string_view bytes) {
    WordList list;
    // Pure ASCII takes the CP1252 branch, which decodes bytes 0 to 127 the same way, but it is
    // still labelled UTF-8.
    if (zavhost::hasHighBytes(bytes) && zavhost::isValidUtf8(bytes)) {
        // The mark is stripped only here. In a file that is not valid UTF-8, its bytes are decoded
        // as three CP1252 characters.
        if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
        list.encoding = Encoding::utf8;
        list.lines = splitLines(fromUtf8(bytes));
    } else {
        list.encoding = zavhost::hasHighBytes(bytes) ? Encoding::cp1252 : Encoding::utf8;
        list.lines = splitLines(fromCp1252(bytes));
    }
    return list;
}

std::optional<WordList> readList(const std::filesystem::path& path) {
    std::error_code ec;
    // A directory is refused before any open. The error_code overload does not throw, and a failed
    // check falls through to the open.
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reaching the end is not an error, so only bad() signals a failed read.
    if (in.bad()) return std::nullopt;
    return parseList(bytes);
}

WriteStatus writeList(const std::filesystem::path& path, std::span<const std::string> lines) {
    // An existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return WriteStatus::openFailed;
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
        // The text is flushed in chunks of about 64 KiB, which bounds memory while keeping writes
        // large.
        if (text.size() >= (1u << 16)) {
            out.write(text.data(), std::streamsize(text.size()));
            text.clear();
        }
    }
    out.write(text.data(), std::streamsize(text.size()));
    // close flushes the stream. A failed flush or any earlier failed write leaves the stream
    // failed, which the check below reports as writeFailed.
    out.close();
    return out ? WriteStatus::ok : WriteStatus::writeFailed;
}

}  // namespace wordlists
