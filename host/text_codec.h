// Text crossing between the windows (QString) and the engine (zero-terminated
// CP1252 buffers), over the shared conversion of zav_host.h.
#pragma once

#include <QString>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qor {

// CP1252 bytes of a field's text; nullopt when a character has no CP1252 form
// (it is refused, never turned into a joker).
std::optional<std::string> toEngine(const QString& text);
QString fromEngine(std::string_view cp1252);

// Copies `text` into a zero-terminated buffer, cut to its capacity.
void fillBuffer(std::span<char> buffer, std::string_view text);
// The buffer's text up to its zero byte.
std::string_view bufferText(std::span<const char> buffer);

// Capitals without accents, as the engine folds a capitals-only dictionary's
// input ("é" -> "E", "œ" -> "OE", "æ" -> "AE").
QString foldCapitals(const QString& text);

// The first character of `text` that CP1252 lacks, for the refusal message.
QString firstForeignChar(const QString& text);

}  // namespace qor
