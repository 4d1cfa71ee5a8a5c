// A token whose text was kept in its unit's arena (lexical tokens, the
// generated tokens of lambdas, constant instructions): the text is shown as
// borrowed, so `release` never frees it and any change copies it out first,
// which leaves the kept bytes as they are for whoever else points at them.
#pragma once

#include <cstdint>

#include "script/values/token.h"

class LXtoken : public token {
public:
    using token::token;
    LXtoken(char* kept, std::uint8_t code) { showKept(kept, code); }

    // Whether the token took nothing from the heap since it was made (a
    // changed text, a list, a print buffer): such a token, made in the
    // unit's memory, may go with that memory without its destructor.
    bool holdsNothing() const { return print_ == nullptr && capacity_ == 0 && kind_ != Kind::list; }

protected:
    // On a token under construction, which holds nothing yet.
    void showKept(char* kept, std::uint8_t code) {
        value_.text = kept;
        kind_ = Kind::text;
        code_ = code;
    }
};
