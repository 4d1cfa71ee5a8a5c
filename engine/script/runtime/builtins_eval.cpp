// Evaluation of text at run time (`Evalue`, `Execute`) and `Crash`. The text
// is compiled as a unit of its own that shares the running program's
// catalogue and globals, and run to its end on the calling thread.
#include <memory>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "script/front/handlers.h"
#include "script/front/lx_codes.h"
#include "script/front/lxlist.h"
#include "script/runtime/builtins_support.h"
#include "script/runtime/integer_blocks.h"
#include "script/runtime/zavvm.h"
#include "script/values/stack.h"

using namespace opsupport;

namespace {

// Takes each line of `text` (CR, LF and CR LF end a line) under the source
// name "Execute"; false at the first line refused.
bool pushLines(LXlist& unit, std::string_view text) {
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        if (unit.include(text.substr(at, end - at), "Execute") != 0) return false;
        if (end == text.size()) break;
        at = end + 1;
        if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
    }
    return true;
}

// A function or a lambda would be added to the catalogue the program shares,
// with its code in a unit that ends with the call: refused.
bool definesFunctions(const LXlist& unit) {
    for (const LLligne* line = unit.firstLine(); line != nullptr; line = line->next)
        for (const token* tk = line->tokens.head; tk != nullptr; tk = tk->next)
            if (tk->code() == LX_DEF || tk->code() == LX_LBDA || tk->code() == LX_TLBDA) return true;
    return false;
}

// Loop contexts are variables named by the loop's key, the number of an
// instruction; the text's instructions are numbered from 0 like the program's,
// and its contexts live among the globals. Its keys are moved to a range of
// their own per thread and nesting depth, so that a loop of the text never
// shares the context of a loop of the program (or of an enclosing text).
void moveLoopKeys(LXlist& unit, int slot, int depth) {
    std::int64_t base = (std::int64_t(slot) + 1) << 40 | std::int64_t(depth) << 32;
    for (token* tk = unit.ZAVlist.head; tk != nullptr; tk = tk->next) {
        std::uint8_t code = tk->code();
        if (code == ZI_CLDI || code == ZI_CLDP || code == ZI_CLFI || code == ZI_CLST)
            tk->set_long(base | (tk->get_long() & 0xFFFFFFFF), code);
    }
}

std::unique_ptr<LXlist> compileText(ZAVThread& thread, const std::string& text) {
    LXlist* program = thread.vm().program();
    if (program == nullptr) internalError("Execute sans programme en cours");
    auto unit = std::make_unique<LXlist>(*program);
    if (!pushLines(*unit, text)) return nullptr;
    if (definesFunctions(*unit)) {
        AddLogSimple("Execute : le texte ne peut pas définir de fonction");
        return nullptr;
    }
    if (unit->compile() != 0) return nullptr;
    return unit;
}

}  // namespace

void zavh::evalue(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string text(textOf(operand(operands, 1)));
    std::unique_ptr<LXlist> unit = compileText(thread, text);
    if (unit == nullptr) fin("Impossible d'interpréter la fonction Execute(%s)", text.c_str());
    yieldNothing(operands, 1);  // before the run, which uses the same operand stack
    moveLoopKeys(*unit, thread.slot(), thread.executeDepth);
    IntegerBlocks blocks(unit->ZAVlist);  // before the run, gone before the unit
    ++thread.executeDepth;
    try {
        thread.runNested(unit->ZAVlist.head, thread.globals());
    } catch (...) {
        --thread.executeDepth;
        throw;
    }
    --thread.executeDepth;
}

// Values 0, 2 and 3 stand for a fault of the engine: the run is abandoned with
// the internal-error line, and the host goes on.
void zavh::crash(ZAVThread&, stack* operands, listevar*, const LXOperateurBase&) {
    std::int64_t n = operand(operands, 1)->get_long();
    if (n == 0 || n == 2 || n == 3) internalError("Crash(" + std::to_string(n) + ")");
    AddLogSimple("Crash() didn't crash.");
    yieldNothing(operands, 1);
}
