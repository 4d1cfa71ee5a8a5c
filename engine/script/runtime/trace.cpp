// The instruction trace (`trace_psw`): the instruction and the operand stack,
// top first, in log lines of at most 1024 bytes.
#include <cstdio>
#include <string>

#include "platform/log.h"
#include "script/front/lx_codes.h"
#include "script/runtime/zavthread.h"
#include "script/values/stack.h"
#include "script/values/token.h"

namespace {

// Writes the instruction trace: trace_psw builds a head with the instruction's code and the stack
// depth, then one "{kind;text} " item per stack slot, and TraceLines packs the items into log
// lines of at most kTraceLine bytes, flushing before an item that would overflow.
constexpr std::size_t kTraceLine = 1024;

class TraceLines {
public:
    void add(const std::string& item, const char* kindName) {
        // A non-empty line is flushed first when the item would push it past the limit, e.g. a
        // 1000-byte line and a 30-byte item; a first item of up to 1024 bytes always fits.
        if (!line.empty() && line.size() + item.size() > kTraceLine) flush();
        if (item.size() <= kTraceLine) {
            line += item;
            return;
        }
        std::string shortItem = std::string("{") + kindName + ";[...]} ";
        if (!line.empty() && line.size() + shortItem.size() > kTraceLine) flush();
        line += shortItem;
    }
    void start(std::string head) { line = std::move(head); }
    void flush() {
        if (!line.empty()) AddLogSimple(line);
        line.clear();
    }

private:
    std::string line;
};

}  // namespace

void ZAVThread::trace_psw(const token* instruction) const {
    const stack& s = *operands();
    TraceLines lines;
    if (instruction != nullptr) {
        char code[71];
        instruction->get_zavcode(code, sizeof code);
        char head[128];
        std::snprintf(head, sizeof head, "{%s} Exe(%d):", code, s.count());
        lines.start(head);
    }
    for (int slot = 1; slot <= s.count(); ++slot) {
        const token* value = s.get(slot);
        // A null slot is shown as kind ERR with empty text.
        const char* kindName = value != nullptr ? getLXTlib(value->code()) : "ERR";
        const char* text = value != nullptr ? value->get_string() : nullptr;
        std::string item = std::string("{") + kindName + ";" + (text != nullptr ? text : "") + "} ";
        lines.add(item, kindName);
    }
    lines.flush();
}
