// `Format`: a format text cut into pieces at every "%", each piece that starts
// with "%" formatted with the next value. Every conversion is checked against
// its value before the C formatter sees it.
#pragma once

#include <string>

class stack;

// Formats the values at slots `first` (the format) down to `last` (the last
// value) of the operand stack.
std::string formatOperands(const stack* operands, int first, int last);
