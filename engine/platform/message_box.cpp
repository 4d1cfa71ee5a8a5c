// Message boxes of the engine: the host shows them through its callback; with
// no callback, or a host that declines (-1), the text goes to stderr.
#include "platform/message_box.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/log.h"
#include "zav_api.h"

namespace platform {

namespace {

struct BoxMessage {
    std::uint32_t kind;
    std::int32_t status;
    const char* text;
    const char* title;
    std::int32_t icon;
    std::int32_t buttons;
};
static_assert(sizeof(BoxMessage) == sizeof(ZavMessage));

int defaultAnswer(std::string_view text, std::string_view title, int buttons) {
    std::fprintf(stderr, "%.*s : %.*s\n", int(title.size()), title.data(), int(text.size()), text.data());
    return buttons == ZAV_BOX_OK ? ZAV_ANSWER_OK : ZAV_ANSWER_NO;
}

}  // namespace

int messageBox(std::string_view text, std::string_view title, int icon, int buttons) {
    ZavCallback callback = MsgCallBack.load();
    if (callback == nullptr) return defaultAnswer(text, title, buttons);
    std::string t(text), c(title);
    BoxMessage box{ZAV_MSG_MESSAGE_BOX, 0, t.c_str(), c.c_str(), icon, buttons};
    ZavMessage msg;
    std::memcpy(&msg, &box, sizeof msg);
    callback(&msg);
    if (msg.status == -1) return defaultAnswer(text, title, buttons);
    if (msg.status < ZAV_ANSWER_OK || msg.status > ZAV_ANSWER_CANCEL) return ZAV_ANSWER_OK;
    return msg.status;
}

}  // namespace platform
