// Pointers and assignable targets: "::" on the left of "=" (a list element),
// "*" as a value and as a target (dynamic variable names), "&" (the address of a
// variable) and "@" (a list the list variants pass whole).
//
// A pointer to a global is its variable record, which lives as long as the run.
// A pointer to a local holds the variable's name and is resolved in the table
// in force where it is used: local tables end with their call, and a record
// kept past that would point nowhere.
#include <cstdint>
#include <string>
#include <string_view>

#include "script/front/handlers.h"
#include "script/runtime/operators_support.h"
#include "script/values/listevar.h"
#include "script/values/phtoken.h"
#include "script/values/private_heap.h"
#include "script/values/stack.h"
#include "script/values/variable.h"
#include "script/values/vecteur.h"

using namespace opsupport;

namespace {

constexpr std::string_view kNameCharacters = "_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ[]";

void yieldOwned(stack* operands, int count, token* value) {
    operands->setptr(count, value);
    if (count > 1) operands->pop(count - 1);
}

// The variable a name denotes ("_" names among the globals), or null; never creates one.
variable* findVariable(const ZAVThread& thread, std::string_view name) {
    listevar* table = !name.empty() && name[0] == '_' ? thread.globals() : thread.currentTable();
    return table != nullptr && !name.empty() ? table->cherche(name) : nullptr;
}

// The value of a variable, made a record of this thread's heap first: a list
// element is about to be written through it, and another thread's heap is
// never written by this one.
token* ownedContent(ZAVThread& thread, variable* var) {
    const token* value = thread.content(var);
    value->tfcheck();
    if (!thread.heap()->isSlot(value)) thread.store(var, value);
    return var->value;
}

bool isDynamicName(std::string_view name) {
    return !name.empty() && (name[0] < '0' || name[0] > '9') &&
           name.find_first_not_of(kNameCharacters) == std::string_view::npos;
}

// A target the assignments write through: the variable record itself.
token* variableTarget(ZAVThread& thread, variable* var) {
    token record(var, tkcode::adv);
    return copyOf(thread.heap(), &record);
}

}  // namespace

// container :: i on the left of "=": the container (a variable, or a target
// made by another "::") holds a list; its element i becomes the target.
void zavh::indexlv(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* at = operand(operands, 1);
    const token* container = operand(operands, 2);
    if (at->kind() != Kind::integer)
        fin("utilisation illégale de l'opérateur index :: en partie gauche du signe égal ");
    std::int64_t i = at->get_long();
    token* list = container->get_ref();
    std::string name;
    if (list == nullptr) {
        variable* var = thread.targetVariable(container);
        name = var->get_name();
        list = ownedContent(thread, var);
    } else {
        name = textCopy(list);
    }
    const vecteur* elements = list->get_vecteur();
    if (elements == nullptr || i < 1 || i > std::int64_t(elements->size()) ||
        elements->at(std::uint32_t(i - 1)) == nullptr)
        fin("Element de liste %s::%lld inexistant", name.c_str(), static_cast<long long>(i));
    token* element = elements->at(std::uint32_t(i - 1));
    yieldOwned(operands, 2, new (thread.heap()) phtoken(thread.heap(), element, tkcode::tkpt));
}

void zavh::starptrrv(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* pointer = operand(operands, 1);
    const token* pointed = nullptr;
    if (variable* var = pointer->get_variable()) {
        pointed = thread.content(var);
        pointed->tfcheck();
    } else if (token* ref = pointer->get_ref()) {
        pointed = ref;
    } else if (pointer->kind() == Kind::text) {
        std::string name(textOf(pointer));
        variable* var = findVariable(thread, name);
        if (var == nullptr || var->value == nullptr) fin("Variable %s sans contenu", name.c_str());
        pointed = var->value;
        pointed->tfcheck();
    } else {
        fin("pointeur illégal ou inconnu: %s", textCopy(pointer).c_str());
    }
    yieldOwned(operands, 1, copyOf(thread.heap(), pointed));
}

void zavh::starptrlv(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* pointer = operand(operands, 1);
    if (variable* var = pointer->get_variable()) {
        yieldOwned(operands, 1, variableTarget(thread, var));
    } else if (pointer->get_ref() != nullptr) {
        yieldOwned(operands, 1, copyOf(thread.heap(), pointer));
    } else if (pointer->kind() == Kind::text) {
        std::string name(textOf(pointer));
        if (!isDynamicName(name)) fin("opérateur * : nom de variable dynamique illégal : %s", name.c_str());
        yieldOwned(operands, 1, variableTarget(thread, thread.namedVariable(name)));
    } else {
        fin("opérateur * : type illégal : %s", textCopy(pointer).c_str());
    }
}

void zavh::adresse(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* target = operand(operands, 1);
    if (variable* var = target->get_variable()) {
        thread.content(var);
        token pointer(var, kPointer);
        yieldOwned(operands, 1, copyOf(thread.heap(), &pointer));
        return;
    }
    std::string name(textOf(target));
    variable* var = target->kind() == Kind::text ? findVariable(thread, name) : nullptr;
    if (var == nullptr || var->value == nullptr) fin("Variable %s sans contenu", name.c_str());
    if (var->isGlobalName() || thread.allGlobal()) {
        token pointer(var, kPointer);
        yieldOwned(operands, 1, copyOf(thread.heap(), &pointer));
        return;
    }
    auto* local = new (thread.heap()) phtoken(thread.heap(), std::string_view(name));
    local->set_code(kPointer);
    yieldOwned(operands, 1, local);
}

void zavh::noliste(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (isList(operand(operands, 1))) writable(thread, operands, 1)->set_code(kNoList);
}
