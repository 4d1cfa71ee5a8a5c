// A logical line: lexing into its token list, the lexical error report and
// the token dump of the line.
#include "script/front/llligne.h"

#include <cstring>

#include "platform/log.h"
#include "script/front/lx_codes.h"
#include "script/front/lx_messages.h"
#include "script/front/lxlist.h"
#include "script/values/token.h"

namespace {

// Appends the lexer's tokens to a line; operator runs split on catalogue names.
class LineTokens : public LexOutput {
public:
    LineTokens(liste& tokens, LXlist& unit) : tokens(tokens), unit(unit) {}
    void emitText(std::uint8_t cls, std::string_view text) override { tokens.add(unit.newToken(text, cls)); }
    void emitInteger(std::int64_t value, std::uint8_t cls) override { tokens.add(unit.newToken(value, cls)); }
    void emitReal(double value) override { tokens.add(unit.newToken(value)); }
    bool isOperatorName(std::string_view name) const override { return unit.catalogue().isName(name); }

private:
    liste& tokens;
    LXlist& unit;
};

// Text of a token as dumps show it: at most 71 characters, line ends removed.
std::string shownToken(const token* tk) {
    const char* text = tk->get_string();
    std::string shown;
    for (const char* c = text != nullptr ? text : ""; *c != 0 && shown.size() < 71; ++c)
        if (*c != '\r' && *c != '\n') shown += *c;
    return shown;
}

}  // namespace

int LLligne::LLparse(std::string_view lineText, std::string_view name) {
    text = owner.keepLine(lineText);
    LineTokens out(tokens, owner);
    LexResult result = lexLine(text, out);
    if (result.error != 0) {
        reportLexicalError(result);
        return result.error;
    }
    source = owner.keepName(name);
    return 0;
}

std::string_view LLligne::shownText() const {
    std::string_view shown = text;
    while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n')) shown.remove_suffix(1);
    return shown;
}

// Three lines: the line number, the text, and a marker under the failing byte.
void LLligne::reportLexicalError(const LexResult& failure) const {
    AddLog("Erreur lexicale - ligne %d", static_cast<int>(number));
    AddLogSimple(shownText());
    std::string marker(failure.at, '.');
    marker += "|<--";
    marker += getLXErrLib(failure.error);
    AddLogSimple(marker);
}

void LLligne::LLdump() const {
    AddLog("LXcode ligne %d", static_cast<int>(number));
    std::string pack;
    for (const token* tk = tokens.head; tk != nullptr; tk = tk->next) {
        std::string item("{");
        item.append(getLXTlib(tk->code())).append(",").append(shownToken(tk)).append("} ");
        if (pack.size() + item.size() > 1024) {
            AddLogSimple(pack);
            pack.clear();
        }
        pack += item;
    }
    if (!pack.empty()) AddLogSimple(pack);
}
