// The Palindrome tab's two texts: the end text mirrors the start text letter
// for letter while each keeps its own spaces; a history of the texts searched
// with undo and redo; completing the text at its '*' with a dropped word.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <optional>
#include <utility>

class QAbstractButton;
class QPlainTextEdit;

namespace qor {

inline constexpr qsizetype kPalindromeTextMax = 2000;

// The destination text rewritten so that its letters read as the reverse of
// the source's. `sourceIsStart`: the source is the start text (read left to
// right), the destination the end text; otherwise the other way round.
QString mirrorText(QString source, QString destination, bool sourceIsStart);

// The memo's text once a dropped word completes it: the word holding the
// first '*' is replaced wherever it occurs by the dropped text (spaces and
// line ends removed), then a new '*' invites the next word (after the start
// text, before the end text). With no '*', the word is added at the joker's
// place all the same.
QString completeWithDrop(QString memo, QString dropped, bool isStart);

// The texts of the last searches, newest last, at most kSlots of them.
class PalindromeHistory {
public:
    static constexpr int kSlots = 30;
    using Texts = std::pair<QString, QString>;  // start, end

    // Before a search: a new state when the texts changed since the current
    // one (the oldest dropped when full, redo states forgotten), else the
    // current state rewritten.
    void record(const QString& start, const QString& end);
    bool canUndo() const { return current_ > 0; }
    bool canRedo() const { return current_ < top_; }
    std::optional<Texts> undo();
    std::optional<Texts> redo();

private:
    std::array<Texts, kSlots> slots_{};
    int current_ = -1;  // k
    int top_ = -1;      // t
};

// Keeps the two memos mirrored and drives the undo and redo buttons.
class PalindromeTab : public QObject {
    Q_OBJECT
public:
    PalindromeTab(QPlainTextEdit* start, QPlainTextEdit* end, QAbstractButton* undo, QAbstractButton* redo,
                  QObject* parent = nullptr);

    void recordBeforeSearch();
    void undo();
    void redo();
    // A dropped selection of the results pane on one of the memos.
    void drop(QPlainTextEdit* memo, const QString& text);

private:
    void mirrorFrom(QPlainTextEdit* source);
    void show(const PalindromeHistory::Texts& texts);
    void refreshButtons();

    QPlainTextEdit* start_;
    QPlainTextEdit* end_;
    QAbstractButton* undo_;
    QAbstractButton* redo_;
    PalindromeHistory history_;
    bool mirroring_ = false;
};

}  // namespace qor
