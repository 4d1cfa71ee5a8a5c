// Writers of the engine's messages, one per kind, over the layouts of
// zav_messages.h; the callback is reached through SendMessage.
#include "platform/messages.h"

#include <cstring>

#include "platform/log.h"
#include "zav_api.h"
#include "zav_messages.h"

namespace platform {

namespace {

void sendText(ZavMessageKind kind, std::string_view text) {
    // The text goes by pointer and length, with no zero byte, and it only has to last through the
    // call.
    ZavMessage m = zavmsg::toMessage(zavmsg::Text{kind, 0, text.data(), text.size(), 0});
    SendMessage(m);
}

// The answer buffer starts zeroed, so a host that writes nothing answers "".
std::string ask(ZavMessageKind kind, std::string_view prompt) {
    char answer[zavmsg::kAnswerSize] = {};
    // The copy supplies the zero-terminated prompt that the record needs; a string_view may not
    // end in a zero.
    std::string question(prompt);
    // The stated capacity is one byte short of the buffer, which keeps a place for the terminator.
    ZavMessage m = zavmsg::toMessage(zavmsg::InputRequest{kind, 0, answer, question.c_str(), sizeof answer - 1});
    // Any status other than 0 counts as a cancel and answers an empty text.
    if (SendMessage(m) != 0) return {};
    // Forces the terminator even if the host filled every byte it was offered.
    answer[sizeof answer - 1] = 0;
    return answer;
}

}  // namespace

void sendSelectionClear() {
    ZavMessage m = zavmsg::toMessage(zavmsg::Empty{ZAV_MSG_SEL_CLEAR, 0, {}});
    SendMessage(m);
}

void sendSelectionLine(std::string_view word) { sendText(ZAV_MSG_SEL_LINE, word); }

void sendResultText(const char* text, std::int32_t capacity) {
    // The two trailing zeros and the kind-3 records sent later refer to this buffer by byte
    // offsets.
    ZavMessage m = zavmsg::toMessage(zavmsg::ResultText{ZAV_MSG_RESULT_TEXT, 0, text, capacity, 0, 0});
    SendMessage(m);
}

void sendWordFormat(std::int32_t start, std::int32_t length, std::int32_t dicNum, std::uint8_t flag) {
    ZavMessage m = zavmsg::toMessage(zavmsg::WordFormat{ZAV_MSG_RESULT_FORMAT, 0, start, length, dicNum, flag, {}});
    SendMessage(m);
}

void sendLogText(std::string_view text) { sendText(ZAV_MSG_LOG, text); }

std::string askFileName(std::string_view prompt) { return ask(ZAV_MSG_ASK_FILE, prompt); }

std::string askText(std::string_view prompt) { return ask(ZAV_MSG_ASK_TEXT, prompt); }

ZavMessage makeRunEnd(std::int32_t code, bool paused) {
    return zavmsg::toMessage(zavmsg::RunEnd{ZAV_MSG_RUN_END, 0, code, std::uint8_t(paused ? 1 : 0), {}});
}

std::int32_t runEndCode(const ZavMessage& message) { return zavmsg::fromMessage<zavmsg::RunEnd>(message).code; }

// The record goes through the RunEnd layout and back, so only the code changes and the paused flag
// is kept.
void setRunEndCode(ZavMessage& message, std::int32_t code) {
    auto end = zavmsg::fromMessage<zavmsg::RunEnd>(message);
    end.code = code;
    message = zavmsg::toMessage(end);
}

ZavMessage makeAnagramEnd(std::int32_t count) {
    return zavmsg::toMessage(zavmsg::AnagramEnd{ZAV_MSG_ANAG_END, 0, count, {}});
}

void sendTrace(std::string_view text) { sendText(ZAV_MSG_TRACE, text); }

int sendMessageBox(std::string_view text, std::string_view title, std::int32_t icon, std::int32_t buttons) {
    // Zero-terminated copies that stay alive while the host reads them.
    std::string t(text), c(title);
    ZavMessage m = zavmsg::toMessage(zavmsg::MessageBox{ZAV_MSG_MESSAGE_BOX, 0, t.c_str(), c.c_str(), icon, buttons});
    // The host status comes back unmapped; messageBox turns it into an answer.
    return SendMessage(m);
}

}  // namespace platform
