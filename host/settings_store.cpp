// Reading and writing the settings store, with per-value fallbacks.
#include "settings_store.h"

#include <QApplication>
#include <QPalette>

namespace qor {

namespace {

// Joins section and name with a slash, which QSettings reads as a group separator, so each section
// becomes a group: ("Tri", "x") gives "Tri/x".
QString key(const QString& section, const QString& name) { return section + QLatin1Char('/') + name; }

// System colour indices of the stored form that the program uses.
QColor systemColour(int index) {
    QPalette p = QApplication::palette();
    // Indices other than 5, 8 and 13 fall back to the window-text colour.
    switch (index) {
        case 5:
            return p.color(QPalette::Base);  // window
        case 8:
            return p.color(QPalette::WindowText);  // window text
        case 13:
            return p.color(QPalette::Highlight);  // highlight
        default:
            return p.color(QPalette::WindowText);
    }
}

}  // namespace

SettingsStore::SettingsStore() : settings_(QStringLiteral("Vendrasolumix"), QStringLiteral("Verbolune")) {}

// Every value is read as text and trimmed before parsing, so " 12 " gives 12; a missing key or
// text that is not an integer gives the fallback.
int SettingsStore::readInt(const QString& section, const QString& name, int fallback) const {
    QVariant v = settings_.value(key(section, name));
    if (!v.isValid()) return fallback;
    bool ok = false;
    int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : fallback;
}

bool SettingsStore::readBool(const QString& section, const QString& name, bool fallback) const {
    // Any non-zero integer reads as true, so "2" is true; text that is not an integer yields the
    // fallback, passed in as 1 or 0.
    return readInt(section, name, fallback ? 1 : 0) != 0;
}

QString SettingsStore::readString(const QString& section, const QString& name, const QString& fallback) const {
    QVariant v = settings_.value(key(section, name));
    return v.isValid() ? v.toString() : fallback;
}

std::int64_t SettingsStore::readColour(const QString& section, const QString& name, std::int64_t fallback) const {
    QVariant v = settings_.value(key(section, name));
    if (!v.isValid()) return fallback;
    bool ok = false;
    qlonglong n = v.toString().trimmed().toLongLong(&ok);
    // Signed and unsigned 32-bit forms are both accepted and folded to the unsigned value:
    // "-16777208" becomes 0xFF000008 (4278190088).
    if (!ok || n < INT32_MIN || n > UINT32_MAX) return fallback;
    return std::int64_t(std::uint32_t(n));
}

void SettingsStore::writeInt(const QString& section, const QString& name, int value) {
    settings_.setValue(key(section, name), QString::number(value));
}

void SettingsStore::writeBool(const QString& section, const QString& name, bool value) {
    settings_.setValue(key(section, name), value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::writeString(const QString& section, const QString& name, const QString& value) {
    settings_.setValue(key(section, name), value);
}

// Colours are written as the signed 32-bit number the original store holds.
void SettingsStore::writeColour(const QString& section, const QString& name, std::int64_t value) {
    // kWindowTextColour, 0xFF000008, is written as "-16777208", which readColour turns back into
    // 0xFF000008.
    settings_.setValue(key(section, name), QString::number(std::int32_t(std::uint32_t(value))));
}

bool SettingsStore::contains(const QString& section, const QString& name) const {
    return settings_.contains(key(section, name));
}

void SettingsStore::removeAll() {
    // sync follows clear so the emptied store reaches storage at once, not at a later sync or on
    // destruction.
    settings_.clear();
    settings_.sync();
}

void SettingsStore::sync() { settings_.sync(); }

void readNumberList(const QString& text, std::span<std::int32_t> values) {
    const QStringList pieces = text.split(QLatin1Char(','));
    // Stops at the shorter of the pieces and the span: "1,x,3" into {9,9,9,9} gives {1,9,3,9}, and
    // a trailing comma only adds an empty piece that is skipped.
    for (qsizetype i = 0; i < pieces.size() && std::size_t(i) < values.size(); ++i) {
        bool ok = false;
        int n = pieces[i].trimmed().toInt(&ok);
        if (ok) values[std::size_t(i)] = n;
    }
}

QString numberList(std::span<const std::int32_t> values, bool trailingComma) {
    QStringList pieces;
    for (std::int32_t v : values) pieces << QString::number(v);
    return pieces.join(QLatin1Char(',')) + (trailingComma ? QStringLiteral(",") : QString());
}

QColor colourFromStored(std::int64_t stored) {
    auto v = std::uint32_t(stored);
    // A high byte of 0xFF picks a system colour by the low byte, so 0xFF000008 gives window text;
    // otherwise the bytes from the bottom are red, green, blue, so 0x00FF8000 is red 0, green 128,
    // blue 255, and any other high byte is ignored.
    if ((v >> 24) == 0xFF) return systemColour(int(v & 0xFF));
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

std::int64_t storedFromColour(const QColor& colour) {
    // The high byte stays zero and alpha is dropped, so the result never reads back as a system
    // colour.
    return std::int64_t(std::uint32_t(colour.red()) | (std::uint32_t(colour.green()) << 8) |
                        (std::uint32_t(colour.blue()) << 16));
}

}  // namespace qor
