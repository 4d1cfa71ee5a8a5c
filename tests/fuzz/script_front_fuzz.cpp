// Fuzz target: arbitrary text through the script reader, lexer, parser and code
// generator, as a host checks a script: pushed with PushSource, then compiled
// without running (PushSource with no text). Zero bytes split the input into
// the texts pushed one after the other, as the desktop program pushes lines.
// The folder of the pushed script holds two files it may include: a small
// library, and a file that includes itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "fuzz_engine.h"
#include "zav_host.h"

namespace {

constexpr std::string_view kLibrary =
    "// library of the fuzzed scripts\r\n"
    "%double(x)\r\n"
    "retour(x * 2)\r\n"
    "%paire(a, b) thread\r\n"
    "retour(b, a)\r\n";
constexpr std::string_view kSelf = "a = 1\n#include(soi.zav)\n";

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The path the fuzzed script is pushed under, so that relative includes are
// looked up beside it.
const std::string& scriptName() {
    static const std::string name = [] {
        fuzz::scratchFile("bib.zav", bytesOf(kLibrary));
        fuzz::scratchFile("soi.zav", bytesOf(kSelf));
        return fuzz::scratchFile("essai.zav", {});
    }();
    return name;
}

void acknowledge(ZavMessage* message) { zavhost::acknowledge(*message); }

// The engine with a small global variable table: the desktop program's 200 003
// buckets would make each compilation mostly the clearing of that table.
ZAV_API& compiler() {
    static ZAV_API& api = []() -> ZAV_API& {
        static ZavParmlist options = [] {
            ZavParmlist o = zavhost::defaultOptions();
            o.callback = acknowledge;
            o.afficheTailleDico = 0;
            o.threads = 1;
            o.mainVar = 101;
            return o;
        }();
        ZAV_API& e = fuzz::engine();
        e.SetOptions(&options);
        return e;
    }();
    return api;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZAV_API& api = compiler();
    const std::string& name = scriptName();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    bool taken = true;
    while (taken) {
        const std::size_t end = rest.find('\0');
        const std::string text(rest.substr(0, end));
        taken = api.PushSource(text.c_str(), name.c_str()) == 0;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    // A refused line discards the unit itself; otherwise compile what was taken.
    const int compiled = api.PushSource(nullptr, name.c_str());
    if (taken && compiled != 0 && compiled != -1) std::abort();
    if (!taken && compiled != -1) std::abort();
    return 0;
}
