// Chains of tokens: appending and cutting at either end, the stack of tokens, and
// the dump of an instruction list in log lines.
#include "script/values/chains.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/log.h"
#include "script/values/token.h"

liste::~liste() { clear(); }

void liste::clear() {
    delete head;  // a token destroys the chain after it
    head = tail = nullptr;
}

void liste::add(token* element) {
    if (element == nullptr) return;
    if (tail == nullptr)
        head = element;
    else
        tail->next = element;
    tail = element;
}

void liste::append(token* chain) {
    if (chain == nullptr) return;
    // add leaves tail on the chain's first token, so tail is walked to the chain's true end.
    add(chain);
    while (tail->next != nullptr) tail = tail->next;
}

token* liste::headcut() {
    token* first = head;
    if (first == nullptr) return nullptr;
    head = first->next;
    // Emptying the list also clears tail, so the next add starts a new head.
    if (head == nullptr) tail = nullptr;
    // Unlinked so that deleting the returned token frees only that token.
    first->next = nullptr;
    return first;
}

token* liste::tailcut() {
    if (head == nullptr) return nullptr;
    // A single token goes through headcut, which clears both ends.
    if (head == tail) return headcut();
    token* before = head;
    while (before->next != tail) before = before->next;
    token* last = tail;
    before->next = nullptr;
    tail = before;
    return last;
}

void liste::remove() { delete headcut(); }

namespace {

// Gathers items into log lines of at most 1024 characters.
class LogPacker {
public:
    void add(std::string_view item) {
        // An item that would push the line past 1024 starts a new one: with 1000 characters held,
        // a 30-character item flushes them first.
        if (!line_.empty() && line_.size() + item.size() > kLine) flush();
        // An item longer than a line is cut to 1024 characters.
        line_.append(item.substr(0, kLine));
    }
    void flush() {
        if (!line_.empty()) AddLogSimple(line_);
        line_.clear();
    }

private:
    static constexpr std::size_t kLine = 1024;
    std::string line_;
};

std::string without_line_ends(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != '\r' && *p != '\n') out += *p;
    return out;
}

}  // namespace

void liste::zavdump(const char* (*className)(std::uint8_t code)) const {
    LogPacker packer;
    char text[1024];
    for (const token* t = head; t != nullptr; t = t->next) {
        std::string item = "{";
        if (className != nullptr) {
            item += className(t->code());
            item += ',';
        }
        // Line ends are dropped so that each item stays on one log line.
        item += without_line_ends(t->get_zavcode(text, sizeof text));
        item += "} ";
        packer.add(item);
    }
    packer.flush();
}

pile::~pile() { delete head; }

void pile::push(token* element, std::uint8_t code) {
    if (element == nullptr) return;
    // A code of 0 leaves the token's own code as it is.
    if (code != 0) element->set_code(code);
    element->next = head;
    head = element;
}

token* pile::cut() {
    token* top = head;
    if (top == nullptr) return nullptr;
    head = top->next;
    top->next = nullptr;
    return top;
}

void pile::pop() { delete cut(); }

void pile::pop(int n) {
    if (n <= 0 || head == nullptr) return;
    token* chain = head;
    token* last = head;
    // Stops at the nth token, or at the last one when there are fewer: pop(3) on two tokens
    // empties the stack.
    for (int i = 1; i < n && last->next != nullptr; ++i) last = last->next;
    head = last->next;
    last->next = nullptr;
    delete chain;  // the detached tokens go as one chain
}

void pile::swap() {
    if (head == nullptr || head->next == nullptr) return;
    token* first = head;
    token* second = head->next;
    first->next = second->next;
    second->next = first;
    head = second;
}
