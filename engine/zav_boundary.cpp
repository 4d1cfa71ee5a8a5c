// The boundary between a host and the engine: the object GetZAV_I hands out.
// Every operation runs inside one guard, so that nothing the engine throws
// reaches the host; each failure becomes the operation's failure answer.
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string_view>

#include "platform/log.h"
#include "zav_api.h"
#include "zav_engine.h"
#include "zav_messages.h"

namespace {

// The dictionary, the result set and the callback are the library's, not an
// engine's: a second engine while one lives would take them from the first.
std::atomic<bool> engineLives{false};

// Writes through the library-wide log writer rather than the engine's, so the destructor's guard
// can still report while or after the engine is reset; the empty catch keeps this noexcept helper
// from ending the program.
void logFailure(const char* operation, const char* why) noexcept {
    try {
        AddLog("ZAV_API::%s : échec (%s)", operation, why);
    } catch (...) {  // the host's callback may itself be what throws
    }
}

// Runs one operation; its fatal error (already logged by `fin`), a failed
// allocation or any other exception answers `failure` instead.
template <class Result, class Operation>
Result guard(const char* operation, Result failure, Operation&& run) noexcept {
    // FatalError is caught first and not logged a second time. bad_alloc comes before
    // std::exception, which it derives from, so it gets its own fixed text. The final catch-all
    // means nothing leaves this noexcept function, which would otherwise terminate the host.
    try {
        return run();
    } catch (const FatalError&) {
    } catch (const std::bad_alloc&) {
        logFailure(operation, "mémoire insuffisante");
    } catch (const std::exception& e) {
        logFailure(operation, e.what());
    } catch (...) {
        logFailure(operation, "exception inconnue");
    }
    // Reached only after a catch: for example, Explore throwing bad_alloc logs "mémoire
    // insuffisante" and answers -1.
    return failure;
}

// The void overload wraps the operation in an int-returning lambda with failure value 0 and drops
// the result, so void operations go through the same catch chain.
template <class Operation>
void guard(const char* operation, Operation&& run) noexcept {
    guard(operation, 0, [&] {
        run();
        return 0;
    });
}

// Each override forwards to the engine's method of the same name inside the guard, with a failure
// value chosen per operation: -1 for most int operations, 0 for the queries, -2 for GetResult,
// null for pointers and false for EmergencyStop.
class ZavBoundary final : public ZAV_API {
public:
    // If make_unique or the engine's constructor throws, GetZAV_I catches it and clears
    // engineLives again.
    explicit ZavBoundary(const ZavParmlist* options) : engine(std::make_unique<ZavEngine>(options)) {}
    ~ZavBoundary() override {
        // engineLives is cleared even when the reset threw, and only after the engine's destructor
        // has run, so a new GetZAV_I cannot overlap the old engine's teardown.
        guard("~ZAV_API", [&] { engine.reset(); });
        engineLives = false;
    }

    const char* const* GetZAVVersion() override {
        return guard("GetZAVVersion", static_cast<const char* const*>(nullptr),
                     [&] { return engine->GetZAVVersion(); });
    }
    void SetOptions(const ZavParmlist* options) override {
        guard("SetOptions", [&] { engine->SetOptions(options); });
    }
    void AddLog(const char* format, ...) override {
        // The text is formatted here, truncated to 1023 characters. It is then passed as "%s", so
        // percent signs in it are not read again as formats. A null format or an encoding error (n
        // < 0) drops the message without reaching the engine.
        char text[1024];
        va_list args;
        va_start(args, format);
        int n = format != nullptr ? std::vsnprintf(text, sizeof text, format, args) : -1;
        va_end(args);
        if (n >= 0) guard("AddLog", [&] { engine->AddLog("%s", text); });
    }
    void WantStop(bool stop) override {
        guard("WantStop", [&] { engine->WantStop(stop); });
    }
    bool EmergencyStop(bool stop) override {
        return guard("EmergencyStop", false, [&] { return engine->EmergencyStop(stop); });
    }
    int PushSource(const char* text, const char* name) override {
        return guard("PushSource", -1, [&] { return engine->PushSource(text, name); });
    }
    int CompileRun() override {
        return guard("CompileRun", -1, [&] { return engine->CompileRun(); });
    }
    int ContinueRun() override {
        return guard("ContinueRun", -1, [&] { return engine->ContinueRun(); });
    }
    int BuildDico(const char* files, bool phonetic) override {
        return guard("BuildDico", -1, [&] { return engine->BuildDico(files, phonetic); });
    }
    int BuildDico2(const char* files) override {
        return guard("BuildDico2", -1, [&] { return engine->BuildDico2(files); });
    }
    int SearchWord2(const char* word) override {
        // A failure answers 0, the same value the engine gives for a word it does not find.
        return guard("SearchWord2", 0, [&] { return engine->SearchWord2(word); });
    }
    int GetResult(int order) override {
        // -2 matches the engine's own "nothing loaded" code.
        return guard("GetResult", -2, [&] { return engine->GetResult(order); });
    }
    char* GetDicFiles() override {
        return guard("GetDicFiles", static_cast<char*>(nullptr), [&] { return engine->GetDicFiles(); });
    }
    void FreeDicFiles(char* text) override {
        guard("FreeDicFiles", [&] { engine->FreeDicFiles(text); });
    }
    int CreateFileQor(const char* path) override {
        return guard("CreateFileQor", 0, [&] { return engine->CreateFileQor(path); });
    }
    const char* GetJeuDeLettres() override {
        return guard("GetJeuDeLettres", static_cast<const char*>(nullptr), [&] { return engine->GetJeuDeLettres(); });
    }
    int isDicoOK() override {
        return guard("isDicoOK", 0, [&] { return engine->isDicoOK(); });
    }
    int isDicoNatif() override {
        return guard("isDicoNatif", 0, [&] { return engine->isDicoNatif(); });
    }
    int GetDicWCount() override {
        return guard("GetDicWCount", 0, [&] { return engine->GetDicWCount(); });
    }
    int Explore(char* value, int minLen, int maxLen, int filter, char* word, int flag, int argument) override {
        return guard("Explore", -1,
                     [&] { return engine->Explore(value, minLen, maxLen, filter, word, flag, argument); });
    }
    int Anagramme(char* masks, char* letters, char* word, int maxWords, int minWords, int minLen, int maxLen) override {
        return guard("Anagramme", -1,
                     [&] { return engine->Anagramme(masks, letters, word, maxWords, minWords, minLen, maxLen); });
    }
    int Expert(int minLen, int maxLen, char* word, char* const values[6], const int filters[6], char* logic) override {
        return guard("Expert", -1, [&] { return engine->Expert(minLen, maxLen, word, values, filters, logic); });
    }
    int EchelleCible(char* start, char* target) override {
        return guard("EchelleCible", -1, [&] { return engine->EchelleCible(start, target); });
    }
    int EchelleDistance(char* word, int distance, char* cont) override {
        return guard("EchelleDistance", -1, [&] { return engine->EchelleDistance(word, distance, cont); });
    }
    int CarollCible(char* start, char* target) override {
        return guard("CarollCible", -1, [&] { return engine->CarollCible(start, target); });
    }
    int CarollDistance(char* word, int distance, char* cont) override {
        return guard("CarollDistance", -1, [&] { return engine->CarollDistance(word, distance, cont); });
    }
    int Palindrome(char* text1, char* text2, char* cont, int flag) override {
        return guard("Palindrome", -1, [&] { return engine->Palindrome(text1, text2, cont, flag); });
    }
    int Boogle(int* score, int columns, int rows, int minLen, int maxLen, char* grid, char* cont) override {
        return guard("Boogle", -1, [&] { return engine->Boogle(score, columns, rows, minLen, maxLen, grid, cont); });
    }
    int BoogleMot(int columns, int rows, int unused1, int unused2, char* grid, char* word, char* path) override {
        return guard("BoogleMot", -1,
                     [&] { return engine->BoogleMot(columns, rows, unused1, unused2, grid, word, path); });
    }
    int Puzzle(char* pieces, int minLen, int maxLen, int minWords, int maxWords) override {
        return guard("Puzzle", -1, [&] { return engine->Puzzle(pieces, minLen, maxLen, minWords, maxWords); });
    }

private:
    std::unique_ptr<ZavEngine> engine;
};

// Only the high 16 bits are compared. For example, 0x05070000 and 0x05070222 both mask to
// 0x05070000 and are accepted, while 0x05060000 is refused.
bool versionAccepted(std::uint32_t version) { return (version & 0xFFFF0000u) == (ZavEngine::kVersion & 0xFFFF0000u); }

// Told to the host that asked, through its own callback: the living engine's
// host keeps its callback and hears nothing.
void refuseSecondEngine(ZavCallback callback) {
    // A host without a callback is refused silently and only sees the null return.
    if (callback == nullptr) return;
    static constexpr std::string_view kText =
        "GetZAV_I : un moteur existe déjà dans ce programme ; le libérer par FreeZAV_I avant d'en créer un autre";
    // kText is a static constant, so the pointer in the stack message stays valid for the whole
    // callback.
    ZavMessage message = zavmsg::toMessage(zavmsg::Text{ZAV_MSG_LOG, 0, kText.data(), kText.size(), 0});
    // The callback is host code called from an exported C function, so anything it throws is
    // swallowed here.
    try {
        callback(&message);
    } catch (...) {
    }
}

}  // namespace

ZAV_EXPORT ZAV_API* GetZAV_I(const ZavParmlist* options) {
    // A null record or a foreign version is refused before engineLives is touched.
    if (options == nullptr || !versionAccepted(options->version)) return nullptr;
    bool alone = false;
    // The flag goes from false to true for exactly one caller. A concurrent or later caller fails
    // the exchange and is told through its own callback.
    if (!engineLives.compare_exchange_strong(alone, true)) {
        refuseSecondEngine(options->callback);
        return nullptr;
    }
    // A failed construction clears the flag, so a later GetZAV_I can try again.
    try {
        return new ZavBoundary(options);
    } catch (...) {
        engineLives = false;
        return nullptr;
    }
}

// delete runs ~ZavBoundary through the virtual destructor, which frees the engine and clears
// engineLives; a null pointer does nothing.
ZAV_EXPORT void FreeZAV_I(ZAV_API* engine) { delete engine; }
