// Readers of the engine's messages for a host, over the same layouts as the
// engine's writers (zav_messages.h). Every text is read within the
// bounds its message states, never past them.
#include <algorithm>
#include <cstring>

#include "zav_host.h"
#include "zav_messages.h"

namespace zavhost {

namespace {

// The text up to its first zero byte within `limit` bytes.
std::string_view boundedText(const char* text, std::size_t limit) {
    if (text == nullptr) return {};
    // memchr looks at no more than `limit` bytes, so a text with no zero inside its bounds is cut
    // at exactly `limit`: "abcd" with limit 2 gives "ab".
    const void* zero = std::memchr(text, 0, limit);
    return {text, zero != nullptr ? std::size_t(static_cast<const char*>(zero) - text) : limit};
}

}  // namespace

std::string_view messageText(const ZavMessage& message) {
    auto m = zavmsg::fromMessage<zavmsg::Text>(message);
    return boundedText(m.text, std::size_t(m.length));
}

ResultText resultText(const ZavMessage& message) {
    auto m = zavmsg::fromMessage<zavmsg::ResultText>(message);
    // A negative capacity is read as zero bytes, since the cast to size_t would otherwise turn it
    // into a huge bound; the raw capacity is still handed back.
    return {boundedText(m.text, std::size_t(std::max(m.capacity, 0))), m.capacity};
}

std::vector<std::string_view> resultWords(std::string_view text) {
    std::vector<std::string_view> words;
    // Only words followed by a CR are taken: "AB\rCD\rEF" gives AB and CD, and two CRs in a row
    // give an empty word.
    for (std::size_t end = text.find('\r'); end != std::string_view::npos; end = text.find('\r')) {
        words.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return words;
}

WordFormat wordFormat(const ZavMessage& message) {
    auto m = zavmsg::fromMessage<zavmsg::WordFormat>(message);
    return {m.start, m.length, m.dicNum, m.flag};
}

std::optional<std::string_view> formattedWord(std::string_view text, const WordFormat& format) {
    // Negative values are refused before the casts, which would otherwise wrap them to huge sizes.
    if (format.start < 0 || format.length < 0) return std::nullopt;
    auto start = std::size_t(format.start), length = std::size_t(format.length);
    // Comparing against size minus start avoids overflowing start plus length: with 5 bytes, start
    // 3 and length 3, the 3 exceeds 2 and nothing is returned.
    if (start > text.size() || length > text.size() - start) return std::nullopt;
    return text.substr(start, length);
}

InputRequest inputRequest(const ZavMessage& message) {
    auto m = zavmsg::fromMessage<zavmsg::InputRequest>(message);
    return {m.prompt != nullptr ? std::string_view(m.prompt) : std::string_view(), std::size_t(m.capacity)};
}

void answerInput(ZavMessage& message, std::string_view answer) {
    auto m = zavmsg::fromMessage<zavmsg::InputRequest>(message);
    message.status = 0;
    if (m.answer == nullptr) return;
    // At most `capacity` bytes are copied, then a zero is written after them, so the answer buffer
    // takes up to capacity plus one bytes.
    std::size_t n = std::min(answer.size(), std::size_t(m.capacity));
    std::memcpy(m.answer, answer.data(), n);
    m.answer[n] = 0;
}

// Status 1 marks a cancelled input, where answerInput sets 0.
void cancelInput(ZavMessage& message) { message.status = 1; }

RunEnd runEnd(const ZavMessage& message) {
    auto m = zavmsg::fromMessage<zavmsg::RunEnd>(message);
    return {m.code, m.paused != 0};
}

std::int32_t anagramEnd(const ZavMessage& message) { return zavmsg::fromMessage<zavmsg::AnagramEnd>(message).count; }

MessageBox messageBox(const ZavMessage& message) {
    auto m = zavmsg::fromMessage<zavmsg::MessageBox>(message);
    return {m.text != nullptr ? std::string_view(m.text) : std::string_view(),
            m.title != nullptr ? std::string_view(m.title) : std::string_view(), m.icon, m.buttons};
}

void answerMessageBox(ZavMessage& message, std::int32_t answer) { message.status = answer; }

}  // namespace zavhost
