// Execute from several script threads at once: each compiles its text as a
// unit of its own over the shared catalogue and globals, and runs it on its
// own thread (run under ThreadSanitizer with the other `threads` tests).
#include <gtest/gtest.h>

#include "script/runtime/script_harness.h"

namespace {

TEST(EvalThreads, TextsCompiledAndRunOnSeveralThreads) {
    harness::Outcome o = harness::run(
        "%t(n) thread\n"
        "    i = 0\n"
        "    tantque (i < 40)\n"
        "        Execute(Format(\"_c%d = _c%d + 1\", n, n))\n"
        "        i++\n"
        "    fintantque\n"
        "retour(n)\n"
        "_c1 = 0\n"
        "_c2 = 0\n"
        "_c3 = 0\n"
        "a = t(1)\n"
        "b = t(2)\n"
        "c = t(3)\n"
        "Wait(a, b, c)\n"
        "Message(\"%d %d %d\", _c1, _c2, _c3)");
    EXPECT_EQ(o.state, 3) << harness::shown(o);
    EXPECT_EQ(o.logs, std::vector<std::string>{"40 40 40"}) << harness::shown(o);
}

}  // namespace
