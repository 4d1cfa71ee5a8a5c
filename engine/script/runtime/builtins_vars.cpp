// Functions over the script's variables and arrays: `Existe` (both forms),
// `Associe`, `Dissocie`, `Trinum`, `Trialpha` and `Trace`. An array element
// is the variable named "name[i]"; names starting with "_" are globals.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine_flags.h"
#include "script/front/handlers.h"
#include "script/runtime/builtins_support.h"
#include "script/values/private_heap.h"
#include "script/values/stack.h"
#include "script/values/variable.h"
#include "script/values/vecteur.h"

using namespace opsupport;
using namespace builtins;

namespace {

// The variable's value once it holds one, or null.
const token* valueOf(const variable* var) {
    if (var == nullptr || var->value == nullptr) return nullptr;
    var->value->tfcheck();
    return var->value;
}

// The elements name[a] .. name[b] of a sort, each holding a value.
std::vector<variable*> sortedElements(const ZAVThread& thread, std::string_view array, std::int64_t a, std::int64_t b) {
    std::vector<variable*> elements;
    for (std::int64_t i = a; i <= b; ++i) {
        std::string name = elementName(array, i);
        variable* var = findVariable(thread, name);
        if (var == nullptr) fin("Tri abandonné, %s inexistant.", name.c_str());
        thread.content(var)->tfcheck();
        elements.push_back(var);
        if (i == b) break;  // b may be the largest integer
    }
    return elements;
}

// Sorts the values of name[a] .. name[b] in place by `key`, stably: the value
// records move between the variables, each staying owned by one of them.
template <class Key>
void sortElements(ZAVThread& thread, stack* operands, Key key) {
    std::string array(textOf(operand(operands, 3)));
    std::int64_t a = operand(operands, 2)->get_long(), b = operand(operands, 1)->get_long();
    std::vector<variable*> elements = sortedElements(thread, array, a, b);
    using K = decltype(key(thread, static_cast<const token*>(nullptr)));
    std::vector<std::pair<K, token*>> values;
    values.reserve(elements.size());
    for (variable* var : elements) values.emplace_back(key(thread, var->value), var->value);
    std::stable_sort(values.begin(), values.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (variable* var : elements) var->take_value();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        elements[i]->value = values[i].second;
        thread.dumpIfTraced(elements[i]);
    }
    yieldNothing(operands, 3);
}

std::int64_t integerKey(const ZAVThread&, const token* value) { return value->get_long(); }

}  // namespace

void zavh::existe(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    bool holds = valueOf(findVariable(thread, operand(operands, 1))) != nullptr;
    yieldInteger(thread, operands, 1, holds ? 1 : 0);
}

void zavh::existeval(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* value = valueOf(findVariable(thread, operand(operands, 2)));
    if (value == nullptr) value = operand(operands, 1);
    yieldOwned(operands, 2, copyOf(thread.heap(), value));
}

void zavh::associe(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string array(textOf(operand(operands, 2)));
    std::int64_t n = operand(operands, 1)->get_long();
    std::string joined;
    for (std::int64_t i = 1; i <= n; ++i) {
        std::string name = elementName(array, i);
        variable* var = findVariable(thread, name);
        if (var == nullptr) fin("Elément de tableau inconnu: %s", name.c_str());
        joined += valueText(thread, thread.content(var));
        if (i == n) break;  // n may be the largest integer
    }
    yieldText(thread, operands, 2, joined);
}

// Answers the number of elements assigned.
void zavh::dissocie(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string array(textOf(operand(operands, 2)));
    // A copy: an element assigned may be the variable that holds the list.
    std::unique_ptr<token> source(copyOf(thread.heap(), operand(operands, 1)));
    std::int64_t count = 0;
    if (const vecteur* list = source->get_vecteur()) {
        for (const token* element : list->elements())
            thread.store(thread.namedVariable(elementName(array, ++count)), element);
    } else {
        for (char c : textOf(source.get()))
            thread.storeText(thread.namedVariable(elementName(array, ++count)), std::string_view(&c, 1));
    }
    yieldInteger(thread, operands, 2, count);
}

void zavh::ntri(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    sortElements(thread, operands, integerKey);
}

void zavh::atri(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    sortElements(thread, operands, valueText);
}

void zavh::trace(ZAVThread&, stack* operands, listevar*, const LXOperateurBase&) {
    dump_flag = operand(operands, 1)->get_long() != 0;
    yieldNothing(operands, 1);
}
