// The `script` sub-command: runs a ZAV script through the facade as the
// desktop program does. Selection lines go to standard output, the log and the
// traces to standard error; questions are asked on the terminal; a pause waits
// for Enter on a terminal; the first Ctrl-C interrupts the run and offers to go
// on, a second one abandons it.
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "commands.h"
#include "script_compile.h"

namespace cli {

namespace {

// Exit codes: the run ended, the script did not compile, the run was
// abandoned, the user stopped it.
constexpr int kEnded = 0, kNotCompiled = 1, kAbandoned = 2, kStoppedByUser = 130;

struct ScriptRun {
    ZAV_API* engine = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;  // guarded by mutex
    zavhost::RunEnd end{};
    std::atomic<int> interrupts{0};  // Ctrl-C pressed
    bool terminal = false;           // standard input is a terminal
};

ScriptRun* running = nullptr;

std::string utf8(std::string_view text) { return zavhost::cp1252ToUtf8(text); }

// One line of standard input; false at its end or when the user abandons.
bool readLine(std::string& line) {
    line.clear();
    for (;;) {
        if (running->interrupts.load() >= 2) return false;
        pollfd in{STDIN_FILENO, POLLIN, 0};
        int ready = poll(&in, 1, 100);
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        char c;
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n <= 0) return !line.empty();
        if (c == '\n') return true;
        if (c != '\r') line += c;
    }
}

void ask(ZavMessage& message, const char* what) {
    zavhost::InputRequest request = zavhost::inputRequest(message);
    if (running->terminal) std::fprintf(stderr, "%s %s ", what, utf8(request.prompt).c_str());
    std::string line;
    std::optional<std::string> answer = readLine(line) ? zavhost::utf8ToCp1252(line, '?') : std::nullopt;
    if (answer)
        zavhost::answerInput(message, *answer);
    else
        zavhost::cancelInput(message);
}

void onMessage(ZavMessage* m) {
    zavhost::acknowledge(*m);
    switch (m->kind) {
        case ZAV_MSG_SEL_LINE:
            std::printf("%s\n", utf8(zavhost::selectionLine(*m)).c_str());
            std::fflush(stdout);
            break;
        case ZAV_MSG_LOG:
        case ZAV_MSG_TRACE: {
            std::string text = utf8(zavhost::messageText(*m));
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            std::fprintf(stderr, "%s\n", text.c_str());
            break;
        }
        case ZAV_MSG_ASK_TEXT:
            ask(*m, "Saisie :");
            break;
        case ZAV_MSG_ASK_FILE:
            ask(*m, "Fichier :");
            break;
        case ZAV_MSG_MESSAGE_BOX: {
            zavhost::MessageBox box = zavhost::messageBox(*m);
            std::fprintf(stderr, "%s : %s\n", utf8(box.title).c_str(), utf8(box.text).c_str());
            zavhost::answerMessageBox(*m, box.buttons == ZAV_BOX_OK ? ZAV_ANSWER_OK : ZAV_ANSWER_NO);
            break;
        }
        case ZAV_MSG_RUN_END: {
            std::lock_guard lock(running->mutex);
            running->end = zavhost::runEnd(*m);
            running->ended = true;
            running->changed.notify_all();
            break;
        }
        case ZAV_MSG_SEL_CLEAR:
            break;
        default:
            zavhost::refuse(*m);
    }
}

// Ctrl-C is taken by one thread (the others block it): the first asks the run
// to stop, the second abandons it.
void watchInterrupts(sigset_t set) {
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) return;
        if (running == nullptr) return;
        int count = ++running->interrupts;
        if (count == 1)
            running->engine->WantStop(true);
        else
            running->engine->EmergencyStop(true);
        std::lock_guard lock(running->mutex);
        running->changed.notify_all();
    }
}

// The script as the engine reads it: UTF-8 converted to CP1252, a file that is
// not UTF-8 taken as CP1252. A character CP1252 lacks is refused with its line.
std::optional<std::string> engineText(const std::string& bytes, const std::string& path) {
    if (!zavhost::isValidUtf8(bytes)) return bytes;
    std::string out;
    std::size_t start = 0;
    for (int number = 1; start <= bytes.size(); ++number) {
        std::size_t end = bytes.find('\n', start);
        std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
        std::optional<std::string> converted = zavhost::utf8ToCp1252(line);
        if (!converted) {
            std::fprintf(stderr,
                         "zav script : %s, ligne %d : caractère absent du jeu de caractères du moteur (CP1252)\n",
                         path.c_str(), number);
            return std::nullopt;
        }
        out += *converted;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Waits for the end of the run in progress (kind 7).
zavhost::RunEnd waitEnd(ScriptRun& run) {
    std::unique_lock lock(run.mutex);
    run.changed.wait(lock, [&] { return run.ended; });
    run.ended = false;
    return run.end;
}

// After a pause or a first Ctrl-C: answers true to go on.
bool goOn(ScriptRun& run) {
    bool byUser = run.interrupts.load() > 0;
    if (!run.terminal) return !byUser;
    std::fprintf(stderr, byUser ? "Exécution interrompue : Entrée pour continuer, Ctrl-C pour abandonner.\n"
                                : "Pause : Entrée pour continuer, Ctrl-C pour abandonner.\n");
    std::string line;
    if (!readLine(line) || run.interrupts.load() >= 2) return false;
    run.interrupts = 0;
    return true;
}

// The facade holds `busy` until it has sent the end message.
int continueRun(ZAV_API& engine) {
    int answer = engine.ContinueRun();
    while (answer == -3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        answer = engine.ContinueRun();
    }
    return answer;
}

int runUntilEnd(ScriptRun& run) {
    for (;;) {
        zavhost::RunEnd end = waitEnd(run);
        if (run.interrupts.load() >= 2) return kStoppedByUser;
        if (end.code == 0) return kEnded;
        if (!end.paused || end.code != 1) return end.code == 2 ? kStoppedByUser : kAbandoned;
        if (!goOn(run)) return run.interrupts.load() > 0 ? kStoppedByUser : kAbandoned;
        if (continueRun(*run.engine) != 0) return kAbandoned;
    }
}

std::optional<std::string> readScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError("fichier introuvable : " + path);
    return engineText(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), path);
}

int runScript(Args& args) {
    const std::string path = args.need(0, "fichier de script");
    std::optional<std::string> dico = args.option("--dico");
    bool trace = args.flag("--trace");
    ScriptCompileOptions compile = readScriptCompileOptions(args);
    args.finish();
    std::optional<std::string> source = readScript(path);
    if (!source) return kNotCompiled;
    appendDumpDirectives(*source, compile);
    if (compile.compileOnly) return compileScript(*source, path);

    // Ctrl-C goes to the watcher alone: blocked before any engine thread starts.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    // The watcher of Ctrl-C outlives this function: the run it reaches stays.
    static ScriptRun run;
    run.terminal = isatty(STDIN_FILENO) != 0;
    running = &run;
    ZavParmlist options = zavhost::defaultOptions();
    options.callback = onMessage;
    options.afficheTailleDico = 0;
    options.traceVars = trace ? 1 : 0;
    options.dumpVarAbort = trace ? 1 : 0;
    run.engine = GetZAV_I(&options);
    if (run.engine == nullptr) throw UsageError("le moteur n'a pas pu être créé");
    std::thread watcher(watchInterrupts, set);
    watcher.detach();

    int code = kEnded;
    std::string files = dico.value_or(defaultDico());
    if (run.engine->BuildDico(files.c_str(), false) != 0 && dico) {
        std::fprintf(stderr, "zav script : le dictionnaire n'a pas pu être chargé : %s\n", files.c_str());
        code = kAbandoned;
    } else if (run.engine->PushSource(source->c_str(), path.c_str()) != 0 || run.engine->CompileRun() != 0) {
        code = kNotCompiled;
    } else {
        code = runUntilEnd(run);
    }
    FreeZAV_I(run.engine);
    return code;
}

}  // namespace

std::span<const Command> scriptCommands() {
    static const Command commands[] = {
        {"script",
         "exécute un script ZAV",
         "Usage : zav script FICHIER [--dico \"a.qor;b.txt\"] [--trace]\n"
         "        zav script --compiler FICHIER [--jetons] [--arbre] [--instructions]\n\n"
         "Exécute le script ZAV du FICHIER (UTF-8). Les lignes de Selection vont sur la sortie\n"
         "standard, le journal et les traces sur la sortie d'erreur. Saisie et Saisiefichier\n"
         "posent leur question au terminal (ou lisent l'entrée standard ; à sa fin, la question\n"
         "est annulée). Une Pause attend Entrée sur un terminal et continue seule sinon.\n"
         "Ctrl-C interrompt l'exécution et propose de la continuer ; un second Ctrl-C l'abandonne.\n\n"
         "Options :\n"
         "  --dico \"a.qor;b.txt\"  dictionnaires à charger (par défaut : le dictionnaire fourni)\n"
         "  --trace               affiche chaque affectation de variable et les variables à l'arrêt\n"
         "  --compiler            compile le script sans l'exécuter : ses erreurs vont sur la sortie\n"
         "                        d'erreur (code de sortie 1), les affichages ci-dessous sur la sortie\n"
         "                        standard (code 0 si le script compile)\n"
         "  --jetons              affiche les unités lexicales de chaque ligne\n"
         "  --arbre               affiche l'arbre de chaque expression\n"
         "  --instructions        affiche la liste d'instructions compilée\n\n"
         "Code de sortie : 0 exécution terminée, 1 erreur de compilation, 2 exécution abandonnée,\n"
         "130 arrêtée par l'utilisateur.\n",
         {"--trace", "--compiler", "--jetons", "--arbre", "--instructions"},
         runScript},
    };
    return commands;
}

}  // namespace cli
