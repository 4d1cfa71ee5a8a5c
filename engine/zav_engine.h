// The engine facade behind ZAV_API: owns the dictionaries, the result set and
// the long-running threads, and turns every request into a return code. Hosts
// reach it through the boundary of zav_boundary.cpp, which catches whatever it
// throws.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "dico/dico.h"
#include "script/runtime/zavvm.h"
#include "zav_api.h"

class AnagThread;
class LXlist;
class VMThread;

class ZavEngine final {
public:
    static constexpr std::uint32_t kVersion = 0x05070222;

    explicit ZavEngine(const ZavParmlist* options);
    ~ZavEngine();
    ZavEngine(const ZavEngine&) = delete;
    ZavEngine& operator=(const ZavEngine&) = delete;

    const char* const* GetZAVVersion();
    void SetOptions(const ZavParmlist* options);
    void AddLog(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WantStop(bool stop);
    bool EmergencyStop(bool stop);
    int PushSource(const char* text, const char* name);
    int CompileRun();
    int ContinueRun();
    int BuildDico(const char* files, bool phonetic);
    int BuildDico2(const char* files);
    int SearchWord2(const char* word);
    int GetResult(int order);
    char* GetDicFiles();
    void FreeDicFiles(char* text);
    int CreateFileQor(const char* path);
    const char* GetJeuDeLettres();
    int isDicoOK();
    int isDicoNatif();
    int GetDicWCount();
    int Explore(char* value, int minLen, int maxLen, int filter, char* word, int flag, int argument);
    int Anagramme(char* masks, char* letters, char* word, int maxWords, int minWords, int minLen, int maxLen);
    int Expert(int minLen, int maxLen, char* word, char* const values[6], const int filters[6], char* logic);
    int EchelleCible(char* start, char* target);
    int EchelleDistance(char* word, int distance, char* cont);
    int CarollCible(char* start, char* target);
    int CarollDistance(char* word, int distance, char* cont);
    int Palindrome(char* text1, char* text2, char* cont, int flag);
    int Boogle(int* score, int columns, int rows, int minLen, int maxLen, char* grid, char* cont);
    int BoogleMot(int columns, int rows, int unused1, int unused2, char* grid, char* word, char* path);
    int Puzzle(char* pieces, int minLen, int maxLen, int minWords, int maxWords);

    // End of a multi-word anagram search: forwards kind 8 and frees the facade.
    void AnagCallBack(ZavMessage& message);
    // End of a script run (facade_script.cpp): script state, end code, duration
    // line, kind 7 to the host, `busy` released.
    void VmCallBack(ZavMessage& message);
    // Logs "<date> Exécution terminée. Durée: ..." (code 0 finished, 1 interrupted,
    // 2 and 3 abandoned) with the duration in seconds, minutes, hours or days.
    void DisplayTime(RunStamp start, RunStamp end, int code);

private:
    // Holds `busy` for one operation, released however the operation ends.
    class BusyHold {
    public:
        explicit BusyHold(ZavEngine& e) : engine(e), taken(e.takeBusy()) {}
        ~BusyHold() {
            if (taken) engine.releaseBusy();
        }
        BusyHold(const BusyHold&) = delete;
        BusyHold& operator=(const BusyHold&) = delete;
        explicit operator bool() const { return taken; }

    private:
        ZavEngine& engine;
        bool taken;
    };

    bool takeBusy();
    void releaseBusy();
    // Replaces the result set by one of the asked capacity; a capacity that
    // cannot be had is logged and the result set in place is kept.
    void changeCapacity(std::uint32_t capacity);
    // True when a loaded main dictionary and the result set are there.
    bool ready() const;
    // Copies the result set's continuation word into the caller's buffer.
    void handBack(char* word) const;
    std::unique_ptr<dico> makeDico(const char* files, bool phonetic, bool forReference) const;
    // Script runs (facade_script.cpp).
    std::unique_ptr<ZAVVM> makeMachine() const;
    // PushSource with no text (facade_compile.cpp): compiles the pushed lines,
    // reports as CompileRun does, runs nothing and discards the unit.
    int CompileOnly();
    void startRun(LXlist* program);
    void finishScript();  // ends the machine's threads, frees the machine and the program
    void endScript();     // stops a run in progress, then as finishScript

    ZavProgress* hwndProgress = nullptr;
    const char* versionPair[2];
    std::unique_ptr<dico> dico2;
    std::unique_ptr<dico> mainDico;
    std::unique_ptr<ResultSet> resultSet;
    std::unique_ptr<AnagThread> anagThread;
    std::uint32_t mainVar = 0, localVar = 0, threads = 0, phChunkNb = 0, phChunkNbT = 0, stackSz = 0;
    const std::int32_t* letterValues = nullptr;
    const std::int32_t* tabPoints = nullptr;
    std::atomic<std::uint32_t> state{0};  // script state: 0 idle, 1 pushed, 2 compiled, 3 running, 4 paused
    std::unique_ptr<LXlist> lexer;
    std::unique_ptr<ZAVVM> vm;
    std::unique_ptr<VMThread> vmThread;
    RunStamp runStart, runEnd;
    std::uint32_t maxResults = 0;
    bool dumpVarAbend = false, dumpVarAbort = false, traceVars = false;
    bool afficheTailleDico = false, elimineDoublons = false, verbose = false;
    std::uint32_t callerVersion = 0;
    std::atomic<std::uint32_t> busy{0};
    std::string dicFiles;
    char phonemesChoix[40] = {};
    char phonemesRef[40] = {};
};
