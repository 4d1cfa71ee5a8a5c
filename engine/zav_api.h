// Public interface of the zav engine library: the two records that cross to the
// host, the facade with its operations in slot order, and the two exported
// functions. Nothing else of the engine is visible to a host.
#pragma once

#include <cstddef>
#include <cstdint>

#define ZAV_EXPORT extern "C" __attribute__((visibility("default")))

// Interface version asked by hosts; any build of 5.7 is accepted.
constexpr std::uint32_t ZAV_INTERFACE_VERSION = 0x05070000;

struct ZavMessage;
using ZavCallback = void (*)(ZavMessage*);

// Progress sink of the host, in place of a progress bar window. `post` must be
// callable from any thread and must not block. what: 0 position, 1 show, 2 hide.
struct ZavProgress {
    void (*post)(void* ctx, int what, int value);
    void* ctx;
};

// Options record, filled by the host (88 bytes).
struct ZavParmlist {
    ZavProgress* hwndProgress;
    std::uint32_t version;
    std::uint32_t mainVar;
    std::uint32_t localVar;
    std::uint32_t threads;
    std::uint32_t phChunkNb;
    std::uint32_t phChunkNbT;
    std::uint32_t stackSz;
    std::uint32_t maxResults;
    const std::int32_t* letterValues;  // 26 values, A..Z
    const std::int32_t* tabPoints;     // 15 Boggle points by word length
    ZavCallback callback;
    const char* phonemesChoix;
    const char* phonemesRef;
    std::uint8_t afficheTailleDico;
    std::uint8_t elimineDoublons;
    std::uint8_t verbose;
    std::uint8_t selAbort;
    std::uint8_t dumpVarAbend;
    std::uint8_t dumpVarAbort;
    std::uint8_t traceVars;
    std::uint8_t colorerMots;
};

// Callback record (32 bytes). Kind-dependent payloads sit at fixed offsets
// (zav_messages.h); hosts read them through the readers of zav_host.h.
struct ZavMessage {
    std::uint32_t kind;
    std::int32_t status;
    void* first;
    void* second;
    void* third;
};

static_assert(sizeof(ZavParmlist) == 88);
static_assert(offsetof(ZavParmlist, version) == 8);
static_assert(offsetof(ZavParmlist, maxResults) == 36);
static_assert(offsetof(ZavParmlist, letterValues) == 40);
static_assert(offsetof(ZavParmlist, tabPoints) == 48);
static_assert(offsetof(ZavParmlist, callback) == 56);
static_assert(offsetof(ZavParmlist, phonemesChoix) == 64);
static_assert(offsetof(ZavParmlist, phonemesRef) == 72);
static_assert(offsetof(ZavParmlist, afficheTailleDico) == 80);
static_assert(offsetof(ZavParmlist, colorerMots) == 87);
static_assert(sizeof(ZavMessage) == 32);
static_assert(offsetof(ZavMessage, status) == 4);
static_assert(offsetof(ZavMessage, first) == 8);
static_assert(offsetof(ZavMessage, second) == 16);
static_assert(offsetof(ZavMessage, third) == 24);

// Message kinds.
enum ZavMessageKind : std::uint32_t {
    ZAV_MSG_SEL_CLEAR = 0,
    ZAV_MSG_SEL_LINE = 1,
    ZAV_MSG_RESULT_TEXT = 2,
    ZAV_MSG_RESULT_FORMAT = 3,
    ZAV_MSG_LOG = 4,
    ZAV_MSG_ASK_FILE = 5,
    ZAV_MSG_ASK_TEXT = 6,
    ZAV_MSG_RUN_END = 7,
    ZAV_MSG_ANAG_END = 8,
    ZAV_MSG_TRACE = 9,
    ZAV_MSG_MESSAGE_BOX = 10,
};

// Message box icons and buttons of kind 10 (icon at offset 24, buttons at 28).
enum ZavBoxIcon : std::int32_t { ZAV_ICON_NONE = 0, ZAV_ICON_INFO = 1, ZAV_ICON_ERROR = 2, ZAV_ICON_QUESTION = 3 };
enum ZavBoxButtons : std::int32_t { ZAV_BOX_OK = 0, ZAV_BOX_YESNOCANCEL = 1 };
enum ZavBoxAnswer : std::int32_t { ZAV_ANSWER_OK = 1, ZAV_ANSWER_NO = 2, ZAV_ANSWER_CANCEL = 3 };

// The engine facade. Return codes: 0 success, -1 failure, -2 nothing loaded or
// wrong state, -3 busy. Text buffers are zero-terminated CP1252; continuation
// words are in/out buffers of at least 100 bytes.
class ZAV_API {
public:
    virtual const char* const* GetZAVVersion() = 0;                          // 0
    virtual void SetOptions(const ZavParmlist* options) = 0;                 // 1
    virtual void AddLog(const char* format, ...) = 0;                        // 2
    virtual void WantStop(bool stop) = 0;                                    // 3
    virtual bool EmergencyStop(bool stop) = 0;                               // 4
    // PushSource(nullptr, name) compiles the lines pushed so far without running
    // them (errors and dumps logged as by CompileRun) and discards them: 0 when
    // the script compiles, -1 on a compile error or when nothing was pushed.
    virtual int PushSource(const char* text, const char* name) = 0;         // 5
    virtual int CompileRun() = 0;                                            // 6
    virtual int ContinueRun() = 0;                                           // 7
    virtual int BuildDico(const char* files, bool phonetic) = 0;            // 8
    virtual int BuildDico2(const char* files) = 0;                          // 9
    virtual int SearchWord2(const char* word) = 0;                          // 10
    virtual int GetResult(int order) = 0;                                    // 11
    virtual char* GetDicFiles() = 0;                                         // 12
    virtual void FreeDicFiles(char* text) = 0;                               // 13
    virtual int CreateFileQor(const char* path) = 0;                        // 14
    virtual const char* GetJeuDeLettres() = 0;                               // 15
    virtual int isDicoOK() = 0;                                              // 16
    virtual int isDicoNatif() = 0;                                           // 17
    virtual int GetDicWCount() = 0;                                          // 18
    virtual int Explore(char* value, int minLen, int maxLen, int filter, char* word, int flag,
                        int argument) = 0;                                   // 19
    virtual int Anagramme(char* masks, char* letters, char* word, int maxWords, int minWords,
                          int minLen, int maxLen) = 0;                       // 20
    virtual int Expert(int minLen, int maxLen, char* word, char* const values[6],
                       const int filters[6], char* logic) = 0;               // 21
    virtual int EchelleCible(char* start, char* target) = 0;                // 22
    virtual int EchelleDistance(char* word, int distance, char* cont) = 0;  // 23
    virtual int CarollCible(char* start, char* target) = 0;                 // 24
    virtual int CarollDistance(char* word, int distance, char* cont) = 0;   // 25
    virtual int Palindrome(char* text1, char* text2, char* cont, int flag) = 0;  // 26
    virtual int Boogle(int* score, int columns, int rows, int minLen, int maxLen, char* grid,
                       char* cont) = 0;                                      // 27
    virtual int BoogleMot(int columns, int rows, int unused1, int unused2, char* grid, char* word,
                          char* path) = 0;                                   // 28
    virtual int Puzzle(char* pieces, int minLen, int maxLen, int minWords, int maxWords) = 0;  // 29
    virtual ~ZAV_API() = default;                                            // 30, 31
};

ZAV_EXPORT ZAV_API* GetZAV_I(const ZavParmlist* options);
ZAV_EXPORT void FreeZAV_I(ZAV_API* engine);
