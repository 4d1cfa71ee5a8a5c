// The engine facade behind ZAV_API: owns the dictionaries, the result set and
// the long-running threads, and turns every request into a return code.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "dico/dico.h"
#include "zav_api.h"

class AnagThread;

class ZavEngine final : public ZAV_API {
public:
    static constexpr std::uint32_t kVersion = 0x05070222;

    explicit ZavEngine(const ZavParmlist* options);
    ~ZavEngine() override;

    const char* const* GetZAVVersion() override;
    void SetOptions(const ZavParmlist* options) override;
    void AddLog(const char* format, ...) override;
    void WantStop(bool stop) override;
    bool EmergencyStop(bool stop) override;
    int PushSource(const char* text, const char* name) override;
    int CompileRun() override;
    int ContinueRun() override;
    int BuildDico(const char* files, bool phonetic) override;
    int BuildDico2(const char* files) override;
    int SearchWord2(const char* word) override;
    int GetResult(int order) override;
    char* GetDicFiles() override;
    void FreeDicFiles(char* text) override;
    int CreateFileQor(const char* path) override;
    const char* GetJeuDeLettres() override;
    int isDicoOK() override;
    int isDicoNatif() override;
    int GetDicWCount() override;
    int Explore(char* value, int minLen, int maxLen, int filter, char* word, int flag, int argument) override;
    int Anagramme(char* masks, char* letters, char* word, int maxWords, int minWords, int minLen,
                  int maxLen) override;
    int Expert(int minLen, int maxLen, char* word, char* const values[6], const int filters[6],
               char* logic) override;
    int EchelleCible(char* start, char* target) override;
    int EchelleDistance(char* word, int distance, char* cont) override;
    int CarollCible(char* start, char* target) override;
    int CarollDistance(char* word, int distance, char* cont) override;
    int Palindrome(char* text1, char* text2, char* cont, int flag) override;
    int Boogle(int* score, int columns, int rows, int minLen, int maxLen, char* grid, char* cont) override;
    int BoogleMot(int columns, int rows, int unused1, int unused2, char* grid, char* word, char* path) override;
    int Puzzle(char* pieces, int minLen, int maxLen, int minWords, int maxWords) override;

    // End of a multi-word anagram search: forwards kind 8 and frees the facade.
    void AnagCallBack(ZavMessage& message);

private:
    bool takeBusy();
    void releaseBusy();
    // True when a loaded main dictionary and the result set are there.
    bool ready() const;
    // Copies the result set's continuation word into the caller's buffer.
    void handBack(char* word) const;
    std::unique_ptr<dico> makeDico(const char* files, bool phonetic, bool forReference) const;

    ZavProgress* hwndProgress = nullptr;
    const char* versionPair[2];
    std::unique_ptr<dico> dico2;
    std::unique_ptr<dico> mainDico;
    std::unique_ptr<ResultSet> resultSet;
    std::unique_ptr<AnagThread> anagThread;
    std::uint32_t mainVar = 0, localVar = 0, threads = 0, phChunkNb = 0, phChunkNbT = 0, stackSz = 0;
    const std::int32_t* letterValues = nullptr;
    const std::int32_t* tabPoints = nullptr;
    std::uint32_t state = 0;
    std::uint32_t maxResults = 0;
    bool dumpVarAbend = false, dumpVarAbort = false, traceVars = false;
    bool afficheTailleDico = false, elimineDoublons = false, verbose = false;
    std::uint32_t callerVersion = 0;
    std::atomic<std::uint32_t> busy{0};
    std::string dicFiles;
    char phonemesChoix[40] = {};
    char phonemesRef[40] = {};
};
