// The table-driven automaton that splits one logical line of ZAV source into
// lexical tokens. It knows nothing of lines or lists: tokens go to an output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Receives the tokens of one line, in source order.
class LexOutput {
public:
    virtual ~LexOutput() = default;
    // Identifiers, operators, brackets, separators, strings, definition names, line ends.
    virtual void emitText(std::uint8_t cls, std::string_view text) = 0;
    // Decimal integers (class 0) and hexadecimal literals (class `hex`).
    virtual void emitInteger(std::int64_t value, std::uint8_t cls) = 0;
    virtual void emitReal(double value) = 0;
    // True when `name` is exactly the name of a catalogue entry (operator runs split on these).
    virtual bool isOperatorName(std::string_view name) const = 0;
};

struct LexResult {
    int error = 0;       // 0, or the lexical error 56, 58, 60 or 61
    std::size_t at = 0;  // offset of the failing byte in the line
};

// Longest token text; one more byte is error 60.
inline constexpr std::size_t LX_MAX_TOKEN = 4999;

// Lexes `line`, which ends with the two carriage returns the reader appends.
// A "//" outside a string ends the line: it reads as the two line ends there.
LexResult lexLine(std::string_view line, LexOutput& out);
