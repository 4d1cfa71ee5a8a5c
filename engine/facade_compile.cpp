// Compiling pushed lines without running them: the route of a host that only
// checks a script (the command's `script --compiler`, the script fuzz target).
// Hosts reach it through PushSource with no text (zav_api.h, slot 5).
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/log.h"
#include "script/front/lxlist.h"
#include "zav_engine.h"

namespace {

// Discards the unit and returns to the idle state however the compilation ends,
// a fatal error or a failed allocation included.
class UnitDiscard {
public:
    UnitDiscard(std::unique_ptr<LXlist>& unit, std::atomic<std::uint32_t>& state) : unit(unit), state(state) {}
    ~UnitDiscard() {
        unit.reset();
        state = 0;
    }
    UnitDiscard(const UnitDiscard&) = delete;
    UnitDiscard& operator=(const UnitDiscard&) = delete;

private:
    std::unique_ptr<LXlist>& unit;
    std::atomic<std::uint32_t>& state;
};

}  // namespace

int ZavEngine::CompileOnly() {
    if (state == 2 || state == 3) return -2;
    BusyHold hold(*this);
    if (!hold) return -3;
    if (state != 1 || !lexer) return -1;  // nothing pushed: a missing text, as before
    UnitDiscard discard(lexer, state);
    // Errors, warnings and the dumps asked by directives are logged as a run's are.
    if (lexer->compile() != 0) return -1;
    ::AddLogSimple("Compilation terminée, sans exécution.");
    return 0;
}
