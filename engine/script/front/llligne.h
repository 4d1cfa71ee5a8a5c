// One logical line of a compilation unit: its text, its number, the name of
// the source it came from, and the tokens the lexer made of it. Lines, their
// texts and names live in the unit's memory.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/front/lexer.h"
#include "script/values/chains.h"

class LXlist;

class LLligne {
public:
    LLligne(LXlist& owner, std::uint32_t number) : owner(owner), number(number) {}
    LLligne(const LLligne&) = delete;
    LLligne& operator=(const LLligne&) = delete;

    // Keeps `text` and lexes it into the token list: 0, or the lexical error
    // (56, 58, 60, 61), reported in three log lines. The tokens made before a
    // failure stay; the source name is set on success only.
    int LLparse(std::string_view text, std::string_view name);
    // Token dump of this line: "LXcode ligne %d", then "{class,text} " per token.
    void LLdump() const;
    // The text as lexed, without its line ends (reports).
    std::string_view shownText() const;

    LXlist& owner;
    std::string_view text;  // as lexed, with the two carriage returns the lexer appends
    liste tokens;           // owned, in source order
    LLligne* next = nullptr;
    std::uint32_t number;
    const char* source = "";  // script name, bare include file name, "Execute" or "Expert"

private:
    void reportLexicalError(const LexResult& failure) const;
};
