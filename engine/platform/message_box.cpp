// Message boxes of the engine: the host shows them through its callback; with
// no callback, or a host that declines (-1), the text goes to stderr.
#include "platform/message_box.h"

#include <cstdio>

#include "platform/messages.h"
#include "zav_api.h"

namespace platform {

namespace {

int defaultAnswer(std::string_view text, std::string_view title, int buttons) {
    std::fprintf(stderr, "%.*s : %.*s\n", int(title.size()), title.data(), int(text.size()), text.data());
    return buttons == ZAV_BOX_OK ? ZAV_ANSWER_OK : ZAV_ANSWER_NO;
}

}  // namespace

int messageBox(std::string_view text, std::string_view title, int icon, int buttons) {
    int answer = sendMessageBox(text, title, icon, buttons);
    if (answer == -1) return defaultAnswer(text, title, buttons);
    if (answer < ZAV_ANSWER_OK || answer > ZAV_ANSWER_CANCEL) return ZAV_ANSWER_OK;
    return answer;
}

}  // namespace platform
