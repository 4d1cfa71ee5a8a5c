// The letter count window FDecompte: the joker and each letter of the loaded
// dictionary's alphabet with how many times a text holds it, in rows of
// eight; a letter is green when counted and red when its remaining count is
// negative. Always on top; closing it tells the buttons that opened it.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QLabel;

namespace qor {

class Decompte : public QWidget {
    Q_OBJECT
public:
    // Position 0 is the joker '?', positions 1 to 255 the alphabet's letters.
    using Counts = std::array<int, 256>;
    static constexpr int kPositions = 256;

    explicit Decompte(QWidget* parent = nullptr);

    // The alphabet (GetJeuDeLettres) and whether texts are folded to the
    // engine's capitals before counting (neither native-case nor phonetic).
    void setAlphabet(const QString& alphabet, bool foldCapitals);
    QString alphabet() const { return alphabet_; }
    // Counts the letters of a text (its first 1000 characters); characters
    // outside the alphabet are not counted.
    Counts count(const QString& text) const;
    // Shows counts; `remaining` marks in red the letters used beyond what is
    // available. The caption is `format` (with %d or %1) filled with the sum
    // of the non-negative counts.
    void display(const QString& format, const Counts& counts, const Counts& remaining);
    void display(const QString& format, const Counts& counts) { display(format, counts, Counts{}); }

    QString letterAt(int position) const;
    int shownCount(int position) const;
    QColor letterColour(int position) const;

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layoutLetters();

    QString alphabet_;
    bool fold_ = true;
    std::array<QLabel*, kPositions> letters_{};
    std::array<QLabel*, kPositions> counts_{};
};

}  // namespace qor
