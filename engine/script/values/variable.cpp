// Variables: the value they own, their hash chain, and the trace line that shows
// a variable's value.
#include "script/values/variable.h"

#include <cstdio>
#include <string>

#include "platform/log.h"
#include "script/values/token.h"

variable::variable(std::string_view name) : name_(name) {}

variable::~variable() {
    delete value;
    // The rest of the chain goes one variable at a time, without recursion.
    variable* rest = next;
    next = nullptr;
    while (rest != nullptr) {
        variable* after = rest->next;
        rest->next = nullptr;
        delete rest;
        rest = after;
    }
}

void variable::set_value(token* newValue) {
    if (newValue == value) return;
    delete value;
    value = newValue;
}

token* variable::take_value() {
    token* old = value;
    value = nullptr;
    return old;
}

void variable::dumpvar(int trace) const {
    if (value == nullptr || value->code() == tkcode::thr) return;
    const char* text = value->get_string();
    std::string line = "[Trace:" + std::to_string(trace) + "] " + name_ + " = ";
    bool quoted = value->kind() == token::Kind::text;
    if (quoted) line += '"';
    line += text != nullptr ? text : "";
    if (quoted) line += '"';
    // Long lines keep their first 1020 characters and end with "...".
    constexpr std::size_t kKeep = 1020;
    if (line.size() > kKeep) {
        line.resize(kKeep);
        line += "...";
    }
    AddLogSimple(line);
}
