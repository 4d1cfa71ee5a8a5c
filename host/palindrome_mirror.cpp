// Mirroring the Palindrome tab's texts, their history, and completing them by
// drag and drop.
#include "palindrome_mirror.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <algorithm>

namespace qor {

namespace {

// Line ends and tabs split words as spaces do.
bool isSpace(QChar c) { return c.isSpace(); }

qsizetype letterCount(const QString& text) {
    return std::count_if(text.begin(), text.end(), [](QChar c) { return !isSpace(c); });
}

QString reversed(QString text) {
    std::reverse(text.begin(), text.end());
    return text;
}

}  // namespace

// Both texts are read in the start text's direction. Walking them together,
// a letter the source has more than the destination is inserted, one it has
// fewer is deleted, and a changed letter replaced; spaces are skipped on
// either side, so each text keeps its own split into words.
QString mirrorText(QString source, QString destination, bool sourceIsStart) {
    source.truncate(kPalindromeTextMax);
    destination.truncate(kPalindromeTextMax);
    if (sourceIsStart)
        destination = reversed(destination);
    else
        source = reversed(source);
    qsizetype i = letterCount(source), j = letterCount(destination);
    qsizetype p = 0, q = 0;
    while (p < source.size()) {
        QChar s = source[p];
        bool ended = q >= destination.size();
        if (!ended && s == destination[q]) {
            ++p, ++q;
        } else if (isSpace(s)) {
            ++p;
        } else if (!ended && isSpace(destination[q])) {
            ++q;
        } else if (ended || j < i) {
            destination.insert(q, s);
            ++j, ++p, ++q;
        } else if (i < j) {
            destination.remove(q, 1);
            --j;
        } else {
            destination[q] = s;
            ++p, ++q;
        }
    }
    destination.truncate(q);
    return sourceIsStart ? reversed(destination) : destination;
}

QString completeWithDrop(QString memo, QString dropped, bool isStart) {
    memo.truncate(kPalindromeTextMax);
    dropped.truncate(256);
    dropped.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    if (dropped.isEmpty()) return memo;
    qsizetype star = memo.indexOf(QLatin1Char('*'));
    if (star < 0) {
        // No joker to fill: the word goes where the next joker would be.
        QString sep = memo.isEmpty() ? QString() : QStringLiteral(" ");
        memo = isStart ? memo + sep + QLatin1Char('*') : QLatin1Char('*') + sep + memo;
        star = memo.indexOf(QLatin1Char('*'));
    }
    qsizetype from = memo.lastIndexOf(QLatin1Char(' '), star) + 1;
    qsizetype to = memo.indexOf(QLatin1Char(' '), star);
    if (to < 0) to = memo.size();
    memo.replace(memo.mid(from, to - from), dropped);
    memo = isStart ? memo + QStringLiteral(" *") : QStringLiteral("* ") + memo;
    return memo.left(kPalindromeTextMax);
}

// ---- history ------------------------------------------------------------------------------

void PalindromeHistory::record(const QString& start, const QString& end) {
    Texts texts{start.left(kPalindromeTextMax), end.left(kPalindromeTextMax)};
    if (current_ < 0) {
        current_ = top_ = 0;
    } else if (slots_[std::size_t(current_)] != texts) {
        if (current_ == kSlots - 1) {
            std::move(slots_.begin() + 1, slots_.end(), slots_.begin());
            top_ = kSlots - 1;
        } else {
            top_ = ++current_;
        }
    }
    slots_[std::size_t(current_)] = std::move(texts);
}

std::optional<PalindromeHistory::Texts> PalindromeHistory::undo() {
    if (!canUndo()) return std::nullopt;
    return slots_[std::size_t(--current_)];
}

std::optional<PalindromeHistory::Texts> PalindromeHistory::redo() {
    if (!canRedo()) return std::nullopt;
    return slots_[std::size_t(++current_)];
}

// ---- the tab --------------------------------------------------------------------------------

PalindromeTab::PalindromeTab(QPlainTextEdit* start, QPlainTextEdit* end, QAbstractButton* undo, QAbstractButton* redo,
                             QObject* parent)
    : QObject(parent), start_(start), end_(end), undo_(undo), redo_(redo) {
    connect(start_, &QPlainTextEdit::textChanged, this, [this] { mirrorFrom(start_); });
    connect(end_, &QPlainTextEdit::textChanged, this, [this] { mirrorFrom(end_); });
    connect(undo_, &QAbstractButton::clicked, this, &PalindromeTab::undo);
    connect(redo_, &QAbstractButton::clicked, this, &PalindromeTab::redo);
    refreshButtons();
}

// The guard keeps the rewrite of one memo from rewriting the other back.
void PalindromeTab::mirrorFrom(QPlainTextEdit* source) {
    if (mirroring_) return;
    mirroring_ = true;
    QPlainTextEdit* destination = source == start_ ? end_ : start_;
    QString text = mirrorText(source->toPlainText(), destination->toPlainText(), source == start_);
    if (text != destination->toPlainText()) destination->setPlainText(text);
    mirroring_ = false;
}

void PalindromeTab::recordBeforeSearch() {
    history_.record(start_->toPlainText(), end_->toPlainText());
    refreshButtons();
}

void PalindromeTab::undo() {
    if (auto texts = history_.undo()) show(*texts);
    refreshButtons();
}

void PalindromeTab::redo() {
    if (auto texts = history_.redo()) show(*texts);
    refreshButtons();
}

// A state of the history holds both texts as they were: neither is mirrored.
void PalindromeTab::show(const PalindromeHistory::Texts& texts) {
    mirroring_ = true;
    start_->setPlainText(texts.first);
    end_->setPlainText(texts.second);
    mirroring_ = false;
}

void PalindromeTab::drop(QPlainTextEdit* memo, const QString& text) {
    memo->setPlainText(completeWithDrop(memo->toPlainText(), text, memo == start_));
    memo->moveCursor(QTextCursor::End);
}

void PalindromeTab::refreshButtons() {
    undo_->setEnabled(history_.canUndo());
    redo_->setEnabled(history_.canRedo());
}

}  // namespace qor
