// Showing, formatting and dragging the words of the results pane.
#include "results_pane.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>

namespace qor {

ResultsPane::ResultsPane(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("reMots"));
    setReadOnly(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAcceptRichText(false);
}

void ResultsPane::setWords(const QStringList& words) {
    words_ = words;
    // setPlainText drops any earlier colouring and emphasis; words_ keeps the list itself, so
    // words() returns the lines without reading them back from the document.
    setPlainText(words.join(QLatin1Char('\n')));
}

void ResultsPane::appendWord(const QString& word) {
    words_ << word;
    // append starts a new paragraph, so the pane keeps one word per line, and words_ stays in step
    // with it.
    append(word);
}

void ResultsPane::formatRange(int start, int length, const QColor& colour, bool emphasis) {
    QTextCursor cursor(document());
    cursor.setPosition(start);
    // Positions count characters over the whole document, and each line end counts as one. For
    // example, with the words "ab" and "cd", formatRange(3, 2, …) covers "cd".
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    // mergeCharFormat changes only the properties set here. An invalid colour keeps the current
    // foreground, and emphasis false leaves any earlier bold italic in place.
    if (colour.isValid()) format.setForeground(colour);
    if (emphasis) {
        format.setFontWeight(QFont::Bold);
        format.setFontItalic(true);
    }
    cursor.mergeCharFormat(format);
}

QString ResultsPane::selectedText() const {
    // The cursor gives line breaks as U+2029, so a selection over several words comes back one
    // word per '\n' line.
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QMimeData* ResultsPane::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    QString text = selectedText();
    data->setText(text);
    // The words type carries the same text as UTF-8, for drop targets that know it.
    data->setData(QString::fromLatin1(kWordsMime), text.toUtf8());
    return data;
}

// A double click selects the word under the mouse, then asks for its path on
// the Boggle tab.
void ResultsPane::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler selects the word first, so listeners of the signal can already read
    // selectedText().
    QTextEdit::mouseDoubleClickEvent(event);
    emit wordDoubleClicked();
}

}  // namespace qor
