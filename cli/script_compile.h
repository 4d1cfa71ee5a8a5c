// `zav script --compiler FICHIER`: the script compiled without being run, and
// the three dumps of the compiler (tokens, trees, instructions), which a run
// may ask for too. The `script` sub-command (cmd_script.cpp) calls these.
#pragma once

#include <string>

#include "args.h"

namespace cli {

struct ScriptCompileOptions {
    bool compileOnly = false;   // --compiler
    bool tokens = false;        // --jetons
    bool trees = false;         // --arbre
    bool instructions = false;  // --instructions
};

ScriptCompileOptions readScriptCompileOptions(Args& args);

// Appends to a CP1252 script the directive lines that ask the engine for the
// dumps. They come after the script so that its line numbers stay as written.
void appendDumpDirectives(std::string& source, const ScriptCompileOptions& options);

// Compiles a CP1252 script through the engine without running it. The dumps
// go to standard output, every other line of the engine's log (the compile
// report among them) to standard error. Answers 0 when the script compiles,
// 1 on a compile error.
int compileScript(const std::string& source, const std::string& path);

}  // namespace cli
