// The letter count window: 256 letter labels and 256 count labels placed on
// a grid of rows of eight, the count of a text and its display.
#include "decompte.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>

#include "text_codec.h"

namespace qor {

namespace {

constexpr int kColumns = 8;
constexpr int kMaxText = 1000;

// Column x steps by 45 from 14, row y steps by 64 from 13, and counts sit 27 below their letter.
// For example, position 9 is at x 59, letter y 77 and count y 104.
int left(int k) { return 45 * (k % kColumns) + 14; }
int letterTop(int k) { return 64 * (k / kColumns) + 13; }
int countTop(int k) { return letterTop(k) + 27; }

void setColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

}  // namespace

// The counter is a tool window kept above the others.
Decompte::Decompte(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FDecompte"));
    QFont big = font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    for (int k = 0; k < kPositions; ++k) {
        auto* letter = new QLabel(this);
        letter->setObjectName(QStringLiteral("lLettre%1").arg(k));
        letter->setFont(big);
        letter->setGeometry(left(k), letterTop(k), 40, 26);
        auto* count = new QLabel(QStringLiteral("0"), this);
        count->setObjectName(QStringLiteral("lCompte%1").arg(k));
        count->setGeometry(left(k), countTop(k), 40, 20);
        letters_[std::size_t(k)] = letter;
        counts_[std::size_t(k)] = count;
    }
    // Position 0 always counts "?", so the letters of the alphabet start at position 1.
    letters_[0]->setText(QStringLiteral("?"));
    setAlphabet(QString(), true);
}

void Decompte::setAlphabet(const QString& alphabet, bool foldCapitals) {
    // One position is reserved for "?", so at most kPositions - 1 letters are kept.
    alphabet_ = alphabet.left(kPositions - 1);
    fold_ = foldCapitals;
    for (int k = 1; k < kPositions; ++k)
        letters_[std::size_t(k)]->setText(k <= alphabet_.size() ? QString(alphabet_[k - 1]) : QString());
    layoutLetters();
}

// Positions beyond the alphabet are hidden and the window ends under the last
// row shown.
void Decompte::layoutLetters() {
    // Positions 0 to the alphabet length are shown: "?" plus one per letter.
    int last = int(alphabet_.size());
    for (int k = 0; k < kPositions; ++k) {
        letters_[std::size_t(k)]->setVisible(k <= last);
        counts_[std::size_t(k)]->setVisible(k <= last);
    }
    // For 26 letters, the last row starts at 3 * 64 + 13 = 205 and its counts at 232. The height
    // is then 265 and the width is 329 + 45 = 374.
    setFixedSize(left(kColumns - 1) + 45, countTop(last) + 20 + 13);
}

Decompte::Counts Decompte::count(const QString& text) const {
    Counts counts{};
    QString t = text.left(kMaxText);
    // When folding is on, the text goes through foldCapitals before matching, so folded input is
    // what gets compared to the alphabet.
    if (fold_) t = foldCapitals(t);
    for (QChar c : t) {
        // "?" counts at 0, and the letter at alphabet index i counts at i + 1. Characters outside
        // the alphabet and anything past 1000 characters are ignored.
        if (c == QLatin1Char('?')) {
            ++counts[0];
            continue;
        }
        qsizetype at = alphabet_.indexOf(c);
        if (at >= 0) ++counts[std::size_t(at + 1)];
    }
    return counts;
}

void Decompte::display(const QString& format, const Counts& counts, const Counts& remaining) {
    int sum = 0;
    QColor text = QApplication::palette().color(QPalette::WindowText);
    for (int k = 0; k < kPositions; ++k) {
        int n = counts[std::size_t(k)];
        // Negative counts are shown but left out of the total.
        if (n >= 0) sum += n;
        counts_[std::size_t(k)]->setText(QString::number(n));
        // Red marks a letter whose remaining count is negative; otherwise green marks a letter
        // present in the text.
        QColor colour = remaining[std::size_t(k)] < 0 ? QColor(Qt::red) : n != 0 ? QColor(0, 0xFF, 0) : text;
        setColour(letters_[std::size_t(k)], colour);
    }
    setToolTip(format);
    QString caption = format;
    caption.replace(QStringLiteral("%d"), QStringLiteral("%1"));
    // "%d" becomes "%1" and takes the total, so "Lettres : %d" with a total of 12 becomes "Lettres
    // : 12". A format without it is used unchanged.
    setWindowTitle(caption.contains(QStringLiteral("%1")) ? caption.arg(sum) : caption);
}

// The position is not checked, so callers must stay within 0 to kPositions - 1.
QString Decompte::letterAt(int position) const { return letters_[std::size_t(position)]->text(); }
int Decompte::shownCount(int position) const { return counts_[std::size_t(position)]->text().toInt(); }
QColor Decompte::letterColour(int position) const {
    return letters_[std::size_t(position)]->palette().color(QPalette::WindowText);
}

void Decompte::showEvent(QShowEvent* event) {
    // The layout is redone before the window appears so its size matches the current alphabet.
    layoutLetters();
    QWidget::showEvent(event);
}

void Decompte::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // closed is emitted after the base close handling.
    emit closed();
}

}  // namespace qor
