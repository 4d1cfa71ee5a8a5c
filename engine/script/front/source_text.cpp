// Decoding of source files read by the reader: UTF-8 or CP1252 in, CP1252
// physical lines out.
#include "script/front/source_text.h"

#include <optional>

#include "platform/cp1252.h"

namespace {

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
    // Valid UTF-8 with a byte above 127 cannot be meant as CP1252 text: accented
    // CP1252 letters hardly ever form valid UTF-8 sequences in real text.
    bool utf8 = platform::hasHighBytes(bytes) && platform::isValidUtf8(bytes);
    if (utf8 && bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    SourceLines out;
    int number = 0;
    for (std::string_view raw : physicalLines(bytes)) {
        ++number;
        std::string line(raw);
        if (utf8) {
            std::optional<std::string> converted = platform::utf8ToCp1252(raw);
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
