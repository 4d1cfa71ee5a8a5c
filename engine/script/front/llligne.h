// One logical line of a compilation unit: its text, its number, the name of
// the source it came from, and the tokens the lexer made of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/front/lexer.h"
#include "script/values/chains.h"

class LXlist;

class LLligne {
public:
    LLligne(LXlist& owner, std::uint32_t number) : owner(owner), number(number) {}
    LLligne(const LLligne&) = delete;
    LLligne& operator=(const LLligne&) = delete;

    // Lexes `text` into the token list: 0, or the lexical error (56, 58, 60, 61),
    // reported in three log lines. The tokens made before a failure stay.
    int LLparse(std::string_view text, std::string_view name);
    // Token dump of this line: "LXcode ligne %d", then "{class,text} " per token.
    void LLdump() const;
    // The text as lexed, without its line ends (reports).
    std::string_view shownText() const;

    LXlist& owner;
    std::string text;  // as lexed, with the two carriage returns the lexer appends
    liste tokens;      // owned, in source order
    LLligne* next = nullptr;
    std::uint32_t number;
    std::string source;  // script name, bare include file name, "Execute" or "Expert"

private:
    void reportLexicalError(const LexResult& failure) const;
};
