// One writer per message kind of the engine: each builds the record of its kind
// (layouts in zav_messages.h) and sends it to the host callback.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zav_api.h"

namespace platform {

// Kind 0: the host empties its results pane.
void sendSelectionClear();
// Kind 1: one line appended to the host's results pane.
void sendSelectionLine(std::string_view word);
// Kind 2: the result text ("\r" after each word, a zero byte at the end) and
// the number of bytes of its buffer, the zero byte within them.
void sendResultText(const char* text, std::int32_t capacity);
// Kind 3: the format of the word at `start` in the last kind 2 text.
void sendWordFormat(std::int32_t start, std::int32_t length, std::int32_t dicNum, std::uint8_t flag);
// Kind 4: a log line. `text` may reach past the line's zero byte (a whole
// buffer); the host reads up to the zero within the stated length. Callers
// serialise log lines with AddLogZC.
void sendLogText(std::string_view text);
// Kinds 5 (a file name) and 6 (a text): asks the user. Answers the text typed,
// at most 256 bytes, or an empty text when the user cancelled.
std::string askFileName(std::string_view prompt);
std::string askText(std::string_view prompt);
// Kind 7: end of a script run. Built here, sent by the facade once it has
// rewritten the end code.
ZavMessage makeRunEnd(std::int32_t code, bool paused);
std::int32_t runEndCode(const ZavMessage& message);
void setRunEndCode(ZavMessage& message, std::int32_t code);
// Kind 8: end of a multi-word anagram search with the number of words found.
ZavMessage makeAnagramEnd(std::int32_t count);
// Kind 9: a script trace line.
void sendTrace(std::string_view text);
// Kind 10: a message box; answers the status the host wrote, or -1 when no
// host answered (no callback, or the host left -1).
int sendMessageBox(std::string_view text, std::string_view title, std::int32_t icon, std::int32_t buttons);

}  // namespace platform
