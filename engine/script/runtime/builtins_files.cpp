// Files and other programs for scripts: `Fichierliste`, `Existefichier`,
// `Ecrirefichier`, `Fermefichier` and `Shell`. Output files live in the
// machine's table of file records beside the files that reading loops have
// open, so that one path is never read and written at once. Paths reach the
// system in UTF-8; `Shell` starts a program from an argument vector, never
// through a command interpreter.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/cp1252.h"
#include "platform/message_box.h"
#include "script/front/handlers.h"
#include "script/runtime/builtins_support.h"
#include "script/runtime/zavvm.h"
#include "script/values/loop_contexts.h"
#include "script/values/phtoken.h"
#include "script/values/vecteur.h"
#include "zav_api.h"

extern char** environ;

using namespace opsupport;

namespace {

namespace fs = std::filesystem;

// Characters of a line read at a time: a longer line comes as several elements.
constexpr std::size_t kLinePiece = 4999;

// The system's name of a script's path (scripts hold CP1252 text).
fs::path systemPath(std::string_view path) { return fs::path(platform::cp1252ToUtf8(path)); }

[[noreturn]] void cannotOpen(const std::string& path) { fin("Impossible d'ouvrir le fichier %s", path.c_str()); }

// ---- reading a whole file -------------------------------------------------------------

// The lines of `bytes`: CR, LF and CR LF end a line, a last line without an
// end counts, and each line is cut into pieces of at most kLinePiece.
std::vector<std::string_view> splitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        do {
            lines.push_back(line.substr(0, kLinePiece));
            line.remove_prefix(std::min(line.size(), kLinePiece));
        } while (!line.empty());
        at = end;
        if (at < bytes.size() && bytes[at] == '\r') ++at;
        if (at < bytes.size() && bytes[at] == '\n') ++at;
    }
    return lines;
}

// A path this run has open for writing is not read: what it holds is not
// written out yet.
void refuseWhileWritten(ZAVThread& thread, const std::string& path) {
    std::lock_guard lock(thread.vm().fileLock());
    variable* found = thread.vm().fileContexts().cherche(path);
    contextedcb* record = found != nullptr ? found->get_contextedcb() : nullptr;
    if (record != nullptr && record->writing) cannotOpen(path);
}

std::string readWhole(const std::string& path) {
    std::ifstream in(systemPath(path), std::ios::binary);
    std::error_code ec;
    if (!in || fs::is_directory(systemPath(path), ec)) cannotOpen(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- the output file of a path ----------------------------------------------------------

// The record of `path`, marked as written from now on, so that reading
// loops keep off (a file they have open cannot be written). Answers whether
// its output file is still to be opened.
bool reserveOutput(ZAVVM& vm, const std::string& path, contextedcb*& record) {
    std::lock_guard lock(vm.fileLock());
    record = vm.fileContexts().addvar<contextedcb>(path)->get_contextedcb();
    if (record->writing) return false;
    if (record->readers > 0 || record->file != nullptr) cannotOpen(path);
    record->writing = true;
    return true;
}

void release(ZAVVM& vm, contextedcb& record) {
    std::lock_guard lock(vm.fileLock());
    record.writing = false;
}

// Opens the output file of the record: the first time in a run an existing
// file is replaced only when the user says so (any other answer abandons the
// run without a message); later opens of the same run append.
void openOutput(ZAVVM& vm, contextedcb& record, const std::string& path) {
    std::error_code ec;
    if (!record.created && fs::exists(systemPath(path), ec)) {
        std::string question = "Le fichier \"" + path + "\" existe déjà. Voulez-vous le remplacer?";
        if (platform::messageBox(question, "Confirmation", ZAV_ICON_QUESTION, ZAV_BOX_YESNOCANCEL) != ZAV_ANSWER_OK) {
            release(vm, record);
            throw FatalError{};
        }
    }
    // "e": the file is not left open in programs that Shell starts.
    record.file = std::fopen(systemPath(path).c_str(), record.created ? "abe" : "wbe");
    if (record.file == nullptr) {
        release(vm, record);
        cannotOpen(path);
    }
    record.created = true;
}

// The line as written on this platform: every line end CR LF.
std::string withLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    out += "\r\n";
    return out;
}

// ---- starting programs --------------------------------------------------------------------

// Parameters split on blanks; double or single quotes group blanks into one
// parameter and are removed.
std::vector<std::string> splitParameters(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char c : text) {
        if (quote != 0 && c == quote) {
            quote = 0;
        } else if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
            inWord = true;
        } else if (quote == 0 && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

bool isOpen(std::string_view operation) {
    if (operation.empty()) return true;
    if (operation.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if ((operation[i] | 0x20) != "open"[i]) return false;
    return true;
}

bool isAddress(std::string_view file) {
    return file.find("://") != std::string_view::npos || file.starts_with("mailto:");
}

// The program and its arguments: "open" hands a document or an address to
// the desktop's opener, any other operation runs the file itself.
std::vector<std::string> commandOf(std::string_view operation, std::string_view file, std::string_view parameters) {
    std::string name = platform::cp1252ToUtf8(file);
    if (isOpen(operation)) return {"xdg-open", name};
    std::vector<std::string> argv{name};
    for (std::string& p : splitParameters(platform::cp1252ToUtf8(parameters))) argv.push_back(std::move(p));
    return argv;
}

// Starts the program without waiting for it; a thread of its own collects
// its end, so that no finished child is left behind. Answers 0 or an errno.
int spawnDetached(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) return rc;
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

[[noreturn]] void shellFailed(int error) { fin("Erreur Shell : %s", std::generic_category().message(error).c_str()); }

}  // namespace

// Operands: the variable, the path.
void zavh::fichierliste(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string path(textOf(operand(operands, 1)));
    variable* target = thread.targetVariable(operand(operands, 2));
    refuseWhileWritten(thread, path);
    std::string bytes = readWhole(path);
    std::unique_ptr<vecteur> list(newList(thread.heap()));
    for (std::string_view line : splitLines(bytes)) list->add(new (thread.heap()) phtoken(thread.heap(), line));
    // The list goes into the variable as it is, from the path's slot.
    operands->setptr(1, new (thread.heap()) phtoken(thread.heap(), list.release()));
    thread.store(target, 1);
    yieldNothing(operands, 2);
}

void zavh::existefichier(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::error_code ec;
    fs::path path = systemPath(textOf(operand(operands, 1)));
    bool found = fs::exists(path, ec) && !fs::is_directory(path, ec);
    yieldInteger(thread, operands, 1, found ? 1 : 0);
}

// Operands: the path, the text. Writers are serialised by the machine's
// file-writing lock, which is held while the user is asked.
void zavh::ecrirefichier(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string path(textOf(operand(operands, 2)));
    std::string line = withLineEnds(textOf(operand(operands, 1)));
    ZAVVM& vm = thread.vm();
    std::lock_guard writing(vm.writeLock());
    contextedcb* record = nullptr;
    if (reserveOutput(vm, path, record)) openOutput(vm, *record, path);
    if (std::fwrite(line.data(), 1, line.size(), record->file) != line.size())
        fin("Impossible d'écrire dans le fichier %s", path.c_str());
    yieldNothing(operands, 2);
}

void zavh::fermefichier(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string path(textOf(operand(operands, 1)));
    ZAVVM& vm = thread.vm();
    std::lock_guard writing(vm.writeLock());
    std::lock_guard lock(vm.fileLock());
    variable* found = vm.fileContexts().cherche(path);
    contextedcb* record = found != nullptr ? found->get_contextedcb() : nullptr;
    // A file that reading loops have open is theirs to close.
    if (record != nullptr && record->writing) {
        std::FILE* file = record->file;
        record->file = nullptr;
        record->writing = false;
        if (file != nullptr && std::fclose(file) != 0) fin("Impossible d'écrire dans le fichier %s", path.c_str());
    }
    yieldNothing(operands, 1);
}

// Operands: operation, file, parameters. A document that does not exist is
// refused here, as the desktop's opener would only fail later.
void zavh::Shell(ZAVThread&, stack* operands, listevar*, const LXOperateurBase&) {
    std::string operation(textOf(operand(operands, 3))), file(textOf(operand(operands, 2)));
    std::string parameters(textOf(operand(operands, 1)));
    std::error_code ec;
    if (file.empty()) shellFailed(ENOENT);
    if (isOpen(operation) && !isAddress(file) && !fs::exists(systemPath(file), ec)) shellFailed(ENOENT);
    if (int error = spawnDetached(commandOf(operation, file, parameters)); error != 0) shellFailed(error);
    yieldNothing(operands, 3);
}
