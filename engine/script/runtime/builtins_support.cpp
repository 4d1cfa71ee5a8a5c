// Helpers shared by the built-in functions: results put in an operand's slot,
// array element names, variables looked up without creating them.
#include "script/runtime/builtins_support.h"

#include <cstdio>
#include <memory>

#include "script/values/listevar.h"
#include "script/values/private_heap.h"
#include "script/values/stack.h"
#include "script/values/variable.h"

namespace builtins {

namespace {

// The limit covers the whole built name, brackets and digits included: a 120-character array name
// with index 123456 makes 120 + 1 + 6 + 1 = 128 characters and passes, while index 1234567 makes
// 129 and fails.
constexpr std::size_t kLongestElementName = 128;

}  // namespace

// With count 0 there is no operand slot to take the result, so it becomes a new top; otherwise
// slot `count` takes it and the pops leave it on top, e.g. count 3 sets slot 3 and pops two.
void yieldOwned(stack* operands, int count, token* value) {
    if (count == 0) {
        operands->pushptr(value);
        return;
    }
    operands->setptr(count, value);
    if (count > 1) operands->pop(count - 1);
}

std::string elementName(std::string_view array, std::int64_t index) {
    std::string name(array);
    name += '[';
    name += std::to_string(index);
    name += ']';
    if (name.size() > kLongestElementName)
        fin("Nom d'élément de tableau trop grand: %.*s[%lld]", int(array.size()), array.data(),
            static_cast<long long>(index));
    return name;
}

variable* findVariable(const ZAVThread& thread, std::string_view name) {
    // The empty check comes first because `name[0]` is read on the next line.
    if (name.empty()) return nullptr;
    listevar* table = name[0] == '_' ? thread.globals() : thread.currentTable();
    return table != nullptr ? table->cherche(name) : nullptr;
}

variable* findVariable(const ZAVThread& thread, const token* designator) {
    // A record bound by the compiler wins; only an unbound operand falls back to a lookup of its
    // text.
    if (variable* var = designator->get_variable()) return var;
    return findVariable(thread, opsupport::textOf(designator));
}

std::string valueText(const ZAVThread& thread, const token* value) {
    value->tfcheck();
    // The text is built into the returned string before the unique_ptr frees the copy, so nothing
    // points into the freed record.
    if (thread.heap()->isSlot(value)) return std::string(opsupport::textOf(value));
    std::unique_ptr<token> copy(opsupport::copyOf(thread.heap(), value));
    return std::string(opsupport::textOf(copy.get()));
}

}  // namespace builtins
