// Shared helpers of the tests: temporary files, a message recorder standing in
// for the host, and an engine facade on a small dictionary.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "zav_api.h"

namespace test {

// The facade keeps `busy` until it has sent its end message, so a request made
// right after that message may be answered -3 for a moment: `call` is retried
// while it answers so, ten seconds at the most.
template <class Call>
int whenFree(Call&& call) {
    int answer = call();
    for (int i = 0; answer == -3 && i < 10000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        answer = call();
    }
    return answer;
}

// A fresh directory, removed with its contents at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path path(std::string_view name) const { return dir_ / name; }
    // Writes the bytes as given and answers the file's path.
    std::string write(std::string_view name, std::string_view bytes) const;
    // Writes the words, each followed by "\r\n".
    std::string writeList(std::string_view name, const std::vector<std::string>& words) const;

private:
    std::filesystem::path dir_;
};

std::string readFile(const std::filesystem::path& path);

// Records the engine's messages; answers message boxes with OK / No.
struct Recorder {
    struct Box {
        std::string text, title;
        int icon;
    };
    std::vector<std::string> logs;
    std::vector<Box> boxes;
    std::string resultText;
    std::vector<std::vector<int>> formats;  // start, len, dicNum, flag
    int anagEnd = -1;
    int resultMessages = 0;

    // Installs this recorder as the callback target of the next facade made.
    ZavCallback install();
    void clear();
    // Words of the last kind 2 text.
    std::vector<std::string> words() const;
};

// An options record with the host's defaults and the recorder as callback; no
// box reports the size of a loaded dictionary.
ZavParmlist defaultOptions(Recorder& recorder, unsigned capacity = 2000);

// A facade whose main dictionary is the given sorted words.
class Engine {
public:
    explicit Engine(const std::vector<std::string>& words, unsigned capacity = 2000);
    ~Engine();
    ZAV_API* operator->() { return api; }
    // Results of the last search in the engine's order.
    std::vector<std::string> results(int order = 0);

    Recorder recorder;
    TempDir dir;
    ZavParmlist options{};
    ZAV_API* api = nullptr;
};

// The default dictionary built by the project, empty when it was not built.
std::string defaultDico();

// ---- running the built `zav` command ----------------------------------------

struct Outcome {
    int code;
    std::string out, err;
};

std::string shellQuote(const std::string& arg);
// Runs a shell command line with its outputs caught in files of `dir`.
Outcome runShell(const std::string& command, const TempDir& dir);
// The command line running the built `zav` with these arguments, quoted.
std::string zavCommand(const std::vector<std::string>& args);
// The lines of a text, without their line ends.
std::vector<std::string> lines(const std::string& text);
inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace test
