// The host side of the engine's interface (library `zavhost`): typed readers
// of every message kind, the default options record with the letter values,
// Boggle points and phoneme sets behind it, and the UTF-8 <-> CP1252 conversion.
// The command, the desktop program, the word-list tools and the tests use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zav_api.h"

namespace zavhost {

// ---- reading messages -------------------------------------------------------
// Each reader takes a message of its kind (the caller switches on `kind`).
// Texts are CP1252 and stay valid only during the callback.

// Kind 0 (the host empties its results pane) carries nothing.
// Kinds 1 (a selection line), 4 (a log line) and 9 (a trace line): the text up
// to its zero byte, within the length the message states.
std::string_view messageText(const ZavMessage& message);
inline std::string_view selectionLine(const ZavMessage& message) { return messageText(message); }
inline std::string_view logText(const ZavMessage& message) { return messageText(message); }
inline std::string_view traceText(const ZavMessage& message) { return messageText(message); }

// Kind 2: the result text, each word followed by "\r", read within the size
// of its buffer, and that size.
struct ResultText {
    std::string_view text;
    std::int32_t capacity;
};
ResultText resultText(const ZavMessage& message);
// The words of a result text, in order.
std::vector<std::string_view> resultWords(std::string_view text);

// Kind 3: how to show one word of the last result text.
struct WordFormat {
    std::int32_t start;   // offset of the word in the result text
    std::int32_t length;  // its length
    std::int32_t dicNum;  // 1-based dictionary number, 0 when colouring is off
    std::uint8_t flag;    // nonzero: emphasise the word
};
WordFormat wordFormat(const ZavMessage& message);
// The word a format describes, or nullopt when it lies outside the text.
std::optional<std::string_view> formattedWord(std::string_view text, const WordFormat& format);

// Kinds 5 (a file name) and 6 (a text): a question of a running script.
struct InputRequest {
    std::string_view prompt;
    std::size_t capacity;  // bytes the answer may hold, its zero byte aside
};
InputRequest inputRequest(const ZavMessage& message);
// Writes the answer (cut at the capacity) and marks the question answered.
void answerInput(ZavMessage& message, std::string_view answer);
// Marks the question cancelled: the script receives an empty text.
void cancelInput(ZavMessage& message);

// Kind 7: end of a script run.
struct RunEnd {
    std::int32_t code;  // 0 finished, 1 interrupted, 2 emergency stop, 3 abandoned
    bool paused;        // the run can be continued (ContinueRun)
};
RunEnd runEnd(const ZavMessage& message);

// Kind 8: end of a multi-word anagram search; the number of words found.
std::int32_t anagramEnd(const ZavMessage& message);

// Kind 10: a message box the engine asks the host to show.
struct MessageBox {
    std::string_view text;
    std::string_view title;
    std::int32_t icon;     // ZavBoxIcon
    std::int32_t buttons;  // ZavBoxButtons
};
MessageBox messageBox(const ZavMessage& message);
// Writes the user's choice: ZAV_ANSWER_OK (OK or Yes), _NO or _CANCEL, or -1
// to let the engine write the text on stderr and take the default answer.
void answerMessageBox(ZavMessage& message, std::int32_t answer);

// Every handled message answers 0; a kind the host does not know answers -1.
inline void acknowledge(ZavMessage& message) { message.status = 0; }
inline void refuse(ZavMessage& message) { message.status = -1; }

// ---- default options ----------------------------------------------------------
// The values of the desktop program's settings on a first start.

inline constexpr std::uint32_t kDefaultMainVar = 200003;
inline constexpr std::uint32_t kDefaultLocalVar = 1009;
inline constexpr int kDefaultCpuMult = 1;
inline constexpr int kDefaultCpuAdd = 1;
inline constexpr std::uint32_t kDefaultPhChunkNb = 102400;
inline constexpr std::uint32_t kDefaultPhChunkNbT = 102400;
inline constexpr std::uint32_t kDefaultStackSz = 128;
inline constexpr std::uint32_t kDefaultCapacity = 2000;

// Script worker threads: processor count x CpuMult + CpuAdd, at least 1. A
// processor count of 0 (unknown) counts as 1.
std::uint32_t scriptThreads(unsigned processors, int cpuMult = kDefaultCpuMult, int cpuAdd = kDefaultCpuAdd);

// Letter values A..Z (French Scrabble values) and Boggle points by word length
// 1 to 14 and 15 or more. Static tables: an options record may point at them.
std::span<const std::int32_t, 26> defaultLetterValues();
std::span<const std::int32_t, 15> defaultBogglePoints();

// The three phoneme symbol sets of the phonetic dictionaries: 39 CP1252
// characters each, one per phoneme; `fine` is also the reference set.
enum class PhonemeSet { fine, medium, coarse };
inline constexpr std::size_t kPhonemeCount = 39;
// Zero-terminated static text, so an options record may point at it.
std::string_view phonemeSet(PhonemeSet set);

// An options record as the desktop program fills it on a first start: version,
// table sizes, threads for this machine, capacity 2000, the default tables,
// the fine phoneme set as both the chosen and the reference set, and the
// settings' flags (afficheTailleDico, elimineDoublons, selAbort and
// dumpVarAbend set, the others clear). No callback, no progress sink.
ZavParmlist defaultOptions();

// ---- UTF-8 <-> CP1252 -----------------------------------------------------------

// Converts UTF-8 to CP1252. Characters CP1252 lacks become `replacement`, or
// make the conversion fail (nullopt) when `replacement` is 0. Malformed UTF-8
// fails too.
std::optional<std::string> utf8ToCp1252(std::string_view utf8, char replacement = 0);

std::string cp1252ToUtf8(std::string_view text);

// True when the text is well-formed UTF-8 (plain ASCII included).
bool isValidUtf8(std::string_view text);

// One character at a time: the Unicode character of a CP1252 byte, the byte of
// a character (-1 when CP1252 lacks it), and the UTF-8 form of a character.
char32_t cp1252ToUnicode(unsigned char c);
int unicodeToCp1252(char32_t u);
void appendUtf8(std::string& out, char32_t u);

// Decodes UTF-8 into characters; nullopt when it is malformed.
std::optional<std::u32string> decodeUtf8(std::string_view utf8);

// True when the text holds a byte above 127.
bool hasHighBytes(std::string_view text);

}  // namespace zavhost
