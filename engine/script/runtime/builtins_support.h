// What the built-in functions share beyond the operators' helpers: a result
// made apart and put in an operand's slot, the names of array elements, and
// variables found by name without being created.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/runtime/operators_support.h"

class variable;

namespace builtins {

// Puts `value` (owned, made in the thread's heap) in slot `count` and pops the
// operands above it. For results that may be parts of an operand: they are
// copied before the operand's slot changes.
void yieldOwned(stack* operands, int count, token* value);

// The name of an array element, "name[index]"; a name longer than 128
// characters fails with "Nom d'élément de tableau trop grand: %s[%d]".
std::string elementName(std::string_view array, std::int64_t index);

// The variable a name denotes ("_" names among the globals, others in the
// current table), or null; never creates one.
variable* findVariable(const ZAVThread& thread, std::string_view name);

// The variable an operand designates: a variable record bound by the compiler,
// or a name (a local variable, an array element).
variable* findVariable(const ZAVThread& thread, const token* designator);

// The text of a value that may be a record of another thread's heap (a
// global): printing a number writes into the record, so such a record is
// read through a copy.
std::string valueText(const ZAVThread& thread, const token* value);

}  // namespace builtins
