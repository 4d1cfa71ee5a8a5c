// QString <-> CP1252 buffers for the engine's requests and messages.
#include "text_codec.h"

#include <QList>
#include <algorithm>
#include <cstring>

#include "zav_host.h"

namespace qor {

std::optional<std::string> toEngine(const QString& text) {
    // Goes through UTF-8 so the shared conversion does the CP1252 mapping; its nullopt for an
    // unmappable character passes straight through.
    QByteArray utf8 = text.toUtf8();
    return zavhost::utf8ToCp1252(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QString fromEngine(std::string_view cp1252) {
    std::string utf8 = zavhost::cp1252ToUtf8(cp1252);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

void fillBuffer(std::span<char> buffer, std::string_view text) {
    if (buffer.empty()) return;
    // One byte is kept for the terminator: a 4-byte buffer given "ABCDE" holds "ABC" and a zero;
    // an empty buffer is left untouched.
    std::size_t n = std::min(text.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), text.data(), n);
    buffer[n] = 0;
}

std::string_view bufferText(std::span<const char> buffer) {
    // Without a zero byte the whole buffer is the text.
    auto end = std::find(buffer.begin(), buffer.end(), '\0');
    return std::string_view(buffer.data(), std::size_t(end - buffer.begin()));
}

QString foldCapitals(const QString& text) {
    QString out;
    // Decomposition splits "é" into "e" and a non-spacing accent, which is dropped; œ and æ do not
    // decompose, so they are spelled out by hand.
    for (QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        if (c == QChar(0x0153) || c == QChar(0x0152))
            out += QStringLiteral("OE");
        else if (c == QChar(0x00E6) || c == QChar(0x00C6))
            out += QStringLiteral("AE");
        else
            out += c.toUpper();
    }
    return out;
}

QString firstForeignChar(const QString& text) {
    for (char32_t c : text.toUcs4())
        if (zavhost::unicodeToCp1252(c) < 0) return QString::fromUcs4(&c, 1);
    return {};
}

}  // namespace qor
