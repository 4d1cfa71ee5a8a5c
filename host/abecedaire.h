// The letter values dialog FAbecedaire: the 26 values of the main window in
// spin boxes udA..udZ, whole-alphabet changes (one up or down, Scrabble,
// rank, zero) and the letter keys that raise, lower or clear one value.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <span>

class QSpinBox;

namespace qor {

class Abecedaire : public QDialog {
    Q_OBJECT
public:
    using Values = std::array<std::int32_t, 26>;
    static constexpr int kMinValue = -99;
    static constexpr int kMaxValue = 99;

    explicit Abecedaire(std::span<const std::int32_t, 26> values, QWidget* parent = nullptr);

    // The values shown, A to Z.
    Values values() const;

    void addToAll(int delta);
    void scrabble();
    void rang();
    void zero();
    // A released letter key: +1, Shift -1, Ctrl 0.
    void letterKey(int letter, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLetters();
    QWidget* buildAllLetters();
    QWidget* buildShortcuts();
    void setAll(std::span<const std::int32_t> values);

    std::array<QSpinBox*, 26> ud_{};
};

}  // namespace qor
