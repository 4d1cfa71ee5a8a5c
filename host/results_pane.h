// The results pane reMots: a read-only rich text of one word per line whose
// words can be coloured by dictionary and emphasised, dragged out as
// text/plain plus application/x-qor-mots, and double-clicked.
#pragma once

#include <QColor>
#include <QStringList>
#include <QTextEdit>

namespace qor {

inline constexpr const char* kWordsMime = "application/x-qor-mots";

class ResultsPane : public QTextEdit {
    Q_OBJECT
public:
    explicit ResultsPane(QWidget* parent = nullptr);

    // Replaces the text by these lines.
    void setWords(const QStringList& words);
    QStringList words() const { return words_; }
    // Adds one line at the end (a script's selection).
    void appendWord(const QString& word);
    // Colours (when valid) and emphasises the characters [start, start+length).
    void formatRange(int start, int length, const QColor& colour, bool emphasis);
    QString selectedText() const;

signals:
    void wordDoubleClicked();

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QStringList words_;
};

}  // namespace qor
