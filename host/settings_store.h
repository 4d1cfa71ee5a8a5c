// The settings store of the desktop program: QSettings("Vendrasolumix",
// "Verbolune") with one group per section. Every value is text; integers that
// cannot be read fall back to their default one by one.
#pragma once

#include <QColor>
#include <QSettings>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace qor {

// Section names of the store.
inline const QString kParametres = QStringLiteral("Paramètres");
inline const QString kTri = QStringLiteral("Tri");
inline const QString kAideSection = QStringLiteral("Aide");
inline const QString kDernier = QStringLiteral("Dernier");
inline const QString kFichier = QStringLiteral("Fichier");
inline const QString kOnglets = QStringLiteral("Onglets");

// The system window-text colour in the stored form (its high byte marks a
// system colour, index 8).
inline constexpr std::int64_t kWindowTextColour = 0xFF000008;

class SettingsStore {
public:
    SettingsStore();

    int readInt(const QString& section, const QString& name, int fallback) const;
    bool readBool(const QString& section, const QString& name, bool fallback) const;
    QString readString(const QString& section, const QString& name, const QString& fallback) const;
    std::int64_t readColour(const QString& section, const QString& name, std::int64_t fallback) const;

    void writeInt(const QString& section, const QString& name, int value);
    void writeBool(const QString& section, const QString& name, bool value);
    void writeString(const QString& section, const QString& name, const QString& value);
    void writeColour(const QString& section, const QString& name, std::int64_t value);

    bool contains(const QString& section, const QString& name) const;
    // Deletes every section: the next start finds only defaults.
    void removeAll();
    void sync();
    QString fileName() const { return settings_.fileName(); }

private:
    mutable QSettings settings_;
};

// Splits "1,3,3,..." into integers; a piece that is not a number is skipped
// (its position keeps the value already there). At most `values.size()` pieces.
void readNumberList(const QString& text, std::span<std::int32_t> values);
// "1,2,3," with a trailing comma, or "1,2,3" without.
QString numberList(std::span<const std::int32_t> values, bool trailingComma);

// A stored colour (BGR number, or a system colour when the high byte is 0xFF)
// as a QColor; system colours come from the application palette.
QColor colourFromStored(std::int64_t stored);
std::int64_t storedFromColour(const QColor& colour);

}  // namespace qor
