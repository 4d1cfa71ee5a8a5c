// Compiling a script without running it (`zav script --compiler`) and the
// dump options. The engine is reached through the facade only: the script is
// pushed, then compiled with PushSource and no text, which runs nothing.
#include <cstdio>
#include <regex>
#include <string>
#include <string_view>

#include "script_compile.h"
#include "zav_api.h"
#include "zav_host.h"

namespace cli {

namespace {

constexpr int kCompiled = 0, kNotCompiled = 1;

// Sorts the engine's log lines: dump lines go to standard output, the rest
// (progress and the compile report) to standard error. A token dump starts
// with "LXcode ligne N", the instruction dump with "ZAVcode", each followed by
// lines of "{...}" groups; a tree line is its depth "DDD", blanks, a side
// letter and "->".
class LogSorter {
public:
    void take(std::string_view cp1252) {
        std::string text = zavhost::cp1252ToUtf8(cp1252);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const bool header = text.starts_with("LXcode ligne ") || text == "ZAVcode";
        inDump = header || (inDump && text.starts_with("{"));
        std::FILE* out = inDump || isTreeLine(text) ? stdout : stderr;
        std::fprintf(out, "%s\n", text.c_str());
        std::fflush(out);
    }

private:
    static bool isTreeLine(const std::string& text) {
        static const std::regex tree(R"(^\d{3} *\S->)");
        return std::regex_search(text, tree);
    }

    bool inDump = false;  // the last line belonged to a token or instruction dump
};

LogSorter* sorter = nullptr;

// True for what may follow the last character of a line that is the last one.
bool endsOneLine(std::string_view rest) { return rest.empty() || rest == "\n" || rest == "\r" || rest == "\r\n"; }

void onCompileMessage(ZavMessage* message) {
    zavhost::acknowledge(*message);
    if (message->kind == ZAV_MSG_LOG && sorter != nullptr) sorter->take(zavhost::logText(*message));
}

}  // namespace

ScriptCompileOptions readScriptCompileOptions(Args& args) {
    ScriptCompileOptions options;
    options.compileOnly = args.flag("--compiler");
    options.tokens = args.flag("--jetons");
    options.trees = args.flag("--arbre");
    options.instructions = args.flag("--instructions");
    return options;
}

void appendDumpDirectives(std::string& source, const ScriptCompileOptions& options) {
    if (!options.tokens && !options.trees && !options.instructions) return;
    // A last line ending with a backslash would take the directives in; the
    // engine takes such a line as it is, without the backslash, so drop it here.
    const std::size_t end = source.find_last_not_of("\r\n");
    if (end != std::string::npos && source[end] == '\\' && endsOneLine(std::string_view(source).substr(end + 1)))
        source.erase(end, 1);
    if (!source.empty() && source.back() != '\n' && source.back() != '\r') source += "\r\n";
    if (options.tokens) source += "#LXlist\r\n";
    if (options.trees) source += "#AXlist\r\n";
    if (options.instructions) source += "#ZAVlist\r\n";
}

int compileScript(const std::string& source, const std::string& path) {
    LogSorter logs;
    sorter = &logs;
    ZavParmlist options = zavhost::defaultOptions();
    options.callback = onCompileMessage;
    options.afficheTailleDico = 0;
    ZAV_API* engine = GetZAV_I(&options);
    if (engine == nullptr) {
        sorter = nullptr;
        std::fprintf(stderr, "zav script : le moteur n'a pas pu être créé\n");
        return kNotCompiled;
    }
    // The path as typed: the engine looks included files up beside it.
    int answer = engine->PushSource(source.c_str(), path.c_str());
    if (answer == 0) answer = engine->PushSource(nullptr, path.c_str());
    FreeZAV_I(engine);
    sorter = nullptr;
    return answer == 0 ? kCompiled : kNotCompiled;
}

}  // namespace cli
