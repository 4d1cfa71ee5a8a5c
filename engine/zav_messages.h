// Byte layout of each message kind inside the 32-byte ZavMessage record of
// zav_api.h. The engine's writers (platform/messages.cpp) and the host library's
// readers (host/messages.cpp, zav_host.h) both go through these records, so each
// layout is written once. Hosts read messages through zav_host.h, not these.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "zav_api.h"

namespace zavmsg {

// Kind 0: no payload.
struct Empty {
    std::uint32_t kind;
    std::int32_t status;
    std::uint64_t unused[3];
};

// Kinds 1, 4 and 9: a text and its length. The length may exceed the text: a
// log line of the facade's AddLog states the size of its buffer (1024).
struct Text {
    std::uint32_t kind;
    std::int32_t status;
    const char* text;
    std::uint64_t length;
    std::uint64_t unused;
};

// Kind 2: every result followed by "\r", the whole ending with a zero byte.
struct ResultText {
    std::uint32_t kind;
    std::int32_t status;
    const char* text;
    std::int32_t capacity;  // bytes of the text's buffer; the text ends within them
    std::uint32_t unused32;
    std::uint64_t unused;
};

// Kind 3: the display format of one word of the last kind 2 text.
struct WordFormat {
    std::uint32_t kind;
    std::int32_t status;
    std::int32_t start;   // offset of the word in the kind 2 text
    std::int32_t length;  // its length
    std::int32_t dicNum;  // 1-based dictionary number, 0 when colouring is off
    std::uint8_t flag;    // emphasis
    std::uint8_t unused[11];
};

// Kinds 5 and 6: a question to the user. The host writes the answer into
// `answer` (at most `capacity` bytes and a zero) and a nonzero status on cancel.
struct InputRequest {
    std::uint32_t kind;
    std::int32_t status;
    char* answer;
    const char* prompt;
    std::uint64_t capacity;
};

// Kind 7: end of a script run.
struct RunEnd {
    std::uint32_t kind;
    std::int32_t status;
    std::int32_t code;    // 0 finished, 1 interrupted, 2 emergency stop, 3 abandoned
    std::uint8_t paused;  // 1: the run can be continued
    std::uint8_t unused[19];
};

// Kind 8: end of a multi-word anagram search.
struct AnagramEnd {
    std::uint32_t kind;
    std::int32_t status;
    std::int32_t count;  // words in the result set
    std::uint8_t unused[20];
};

// Kind 10: a modal message box; the host writes the answer into `status`.
struct MessageBox {
    std::uint32_t kind;
    std::int32_t status;
    const char* text;
    const char* title;
    std::int32_t icon;     // ZavBoxIcon
    std::int32_t buttons;  // ZavBoxButtons
};

// Every layout fills the record exactly and keeps kind and status in place.
template <class Layout>
constexpr bool fitsMessage() {
    return sizeof(Layout) == sizeof(ZavMessage) && alignof(Layout) <= alignof(ZavMessage) &&
           offsetof(Layout, kind) == offsetof(ZavMessage, kind) &&
           offsetof(Layout, status) == offsetof(ZavMessage, status);
}
static_assert(fitsMessage<Empty>() && fitsMessage<Text>() && fitsMessage<ResultText>());
static_assert(fitsMessage<WordFormat>() && fitsMessage<InputRequest>() && fitsMessage<RunEnd>());
static_assert(fitsMessage<AnagramEnd>() && fitsMessage<MessageBox>());

// The offsets the host relies on, field by field.
static_assert(offsetof(Text, text) == 8 && offsetof(Text, length) == 16);
static_assert(offsetof(ResultText, text) == 8 && offsetof(ResultText, capacity) == 16);
static_assert(offsetof(WordFormat, start) == 8 && offsetof(WordFormat, length) == 12);
static_assert(offsetof(WordFormat, dicNum) == 16 && offsetof(WordFormat, flag) == 20);
static_assert(offsetof(InputRequest, answer) == 8 && offsetof(InputRequest, prompt) == 16);
static_assert(offsetof(InputRequest, capacity) == 24);
static_assert(offsetof(RunEnd, code) == 8 && offsetof(RunEnd, paused) == 12);
static_assert(offsetof(AnagramEnd, count) == 8);
static_assert(offsetof(MessageBox, text) == 8 && offsetof(MessageBox, title) == 16);
static_assert(offsetof(MessageBox, icon) == 24 && offsetof(MessageBox, buttons) == 28);

// Size of the answer buffer of kinds 5 and 6, its zero byte included.
inline constexpr std::size_t kAnswerSize = 257;

template <class Layout>
ZavMessage toMessage(const Layout& layout) {
    static_assert(fitsMessage<Layout>());
    return std::bit_cast<ZavMessage>(layout);
}

template <class Layout>
Layout fromMessage(const ZavMessage& message) {
    static_assert(fitsMessage<Layout>());
    return std::bit_cast<Layout>(message);
}

}  // namespace zavmsg
