// The results pane's commands: fetching and showing results in the chosen
// order, colours and emphasis, continuation, saving as text or rich text,
// printing, the clipboard, the definition look-up and the Boggle path.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QUrl>

#include "aide.h"
#include "boggle_grid.h"
#include "fqor.h"
#include "message_boxes.h"
#include "print_list.h"
#include "qt_names.h"
#include "results_pane.h"
#include "rtf_writer.h"
#include "text_codec.h"
#include "zav_host.h"

namespace qor {

namespace {

// Colour and emphasis of one line of the pane, from its first characters.
RtfLine lineOf(const QTextBlock& block) {
    // The text keeps the block's plain characters; colour and emphasis come from the first
    // fragment's format, or from the block's own format when the block is empty.
    RtfLine line{block.text(), QColor(), false};
    QTextCharFormat format = block.begin() != block.end() ? block.begin().fragment().charFormat() : block.charFormat();
    // Colour is set only when the format carries its own foreground, so plain lines keep an
    // invalid colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush)) line.colour = format.foreground().color();
    // Any weight of bold or heavier counts as emphasis.
    line.emphasis = format.fontWeight() >= QFont::Bold;
    return line;
}

bool writeFile(const QString& path, const std::string& bytes) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes.data(), qint64(bytes.size()));
    return file.commit();
}

}  // namespace

QStringList FQOR::resultWords() const { return reMots->words(); }

int FQOR::orderCode() const {
    // -1 means that no order is asked for when sorting is off.
    if (!triActif_) return -1;
    // The codes are 1 for alphabetical, 3 for size, 5 for reversed and 7 otherwise, each plus 1
    // when descending; size in descending order gives 3 + 1 = 4.
    int base = rbAlpha->isChecked() ? 1 : rbTaille->isChecked() ? 3 : rbEnvers->isChecked() ? 5 : 7;
    return base + (rbDecroissant->isChecked() ? 1 : 0);
}

// Idle again: the engine re-sends the results (kinds 2 and 3), then the
// continuation word and the count are shown.
void FQOR::showResults() {
    // Nothing happens until a search has been shown at least once.
    if (engine() == nullptr || !started_ || shownTag_ < 0) return;  // nothing searched yet
    // In the script tab the results are re-fetched only when sorting is ticked, so a script's own
    // order stays as it is.
    if (!ongletScript_ || cbTrier->isChecked()) engine()->GetResult(orderCode());
    // The continuation word is read from the first 100 bytes of the continuation buffer.
    edSuite->setText(fromEngine(bufferText(std::span<const char>(cont_.data(), 100))));
    int n = int(reMots->words().size());
    gbMots->setTitle(n > 0 ? u("%1 lignes affichées").arg(n) : u("Sélection vide"));
    updateSuiteButton();
}

void FQOR::setResultText(std::string_view text) {
    // The raw engine text is kept so that each later format message can be checked against it in
    // formatWord.
    resultText_.assign(text);
    QStringList words;
    for (std::string_view w : zavhost::resultWords(text)) words << fromEngine(w);
    reMots->setWords(words);
}

void FQOR::formatWord(const ZavMessage& message) {
    zavhost::WordFormat f = zavhost::wordFormat(message);
    // Dictionary numbers 1 to 49 pick a stored colour; number 3, for example, reads colours_[2].
    bool coloured = f.dicNum >= 1 && f.dicNum <= 49;
    // A word with neither a colour nor an emphasis flag is left unformatted.
    if (!coloured && f.flag == 0) return;
    // A format that formattedWord rejects against the stored result text is dropped.
    if (!zavhost::formattedWord(resultText_, f)) return;
    QColor colour = coloured ? colourFromStored(colours_[std::size_t(f.dicNum - 1)]) : QColor();
    reMots->formatRange(f.start, f.length, colour, f.flag != 0);
}

void FQOR::sortChanged() {
    // Changes made during a run, or before the first search, are ignored.
    if (enCours_ || !started_) return;
    // This follows the same script-tab rule as showResults: without sorting ticked, nothing is
    // re-fetched.
    if (ongletScript_ && !cbTrier->isChecked()) return;
    if (engine() != nullptr) engine()->GetResult(orderCode());
}

// Continuing is possible only while idle and with a continuation word present.
void FQOR::updateSuiteButton() { sbSuite->setEnabled(!enCours_ && !edSuite->text().isEmpty()); }

void FQOR::updateFileMenu() {
    bool any = !reMots->words().isEmpty();
    menuImprimer->setEnabled(any);
    menuEnregistrerSous->setEnabled(any);
    // The two dictionary menu entries show which kind is loaded, as exclusive checks.
    menuDictionnairesAlphabetiques->setChecked(!isTypeP_);
    menuDictionnairesPhonetiques->setChecked(isTypeP_);
}

void FQOR::updateEditMenu() {
    menuCopier->setEnabled(reMots->textCursor().hasSelection());
    menuColler->setEnabled(!QApplication::clipboard()->text().isEmpty());
}

// ---- saving -------------------------------------------------------------------------------

void FQOR::enregistrerSous() {
    if (reMots->words().isEmpty()) return;
    QFileDialog dialog(this, u("Sauvegarde de la liste de mots"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The overwrite check is switched off in the dialog because this method asks its own question
    // further down.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(
        {u("Fichiers texte ( *.txt) (*.txt)"), u("Fichiers rich text (*.rtf) (*.rtf)"), u("Tous (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString path = dialog.selectedFiles().constFirst();
    // A name without a dot gets ".rtf": "liste" becomes "liste.rtf". A name such as "liste.doc"
    // keeps its suffix, but it still receives rich text.
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.'))) path += QStringLiteral(".rtf");
    if (QFileInfo::exists(path) &&
        showMessage(this, Msg::remplacerFichier, {QFileInfo(path).fileName()}) != QMessageBox::Yes)
        return;
    // Only a ".txt" suffix, in any letter case, gives plain text; every other suffix gives RTF.
    bool text = QFileInfo(path).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0;
    std::string bytes;
    if (text) {
        // Each word is written in the engine's encoding, or as UTF-8 when it cannot be converted,
        // with CRLF line ends.
        for (const QString& w : reMots->words()) bytes += toEngine(w).value_or(w.toUtf8().toStdString()) + "\r\n";
    } else {
        std::vector<RtfLine> lines;
        for (QTextBlock b = reMots->document()->begin(); b.isValid(); b = b.next())
            if (!b.text().isEmpty()) lines.push_back(lineOf(b));
        bytes = writeRtf(lines);
    }
    if (!writeFile(path, bytes)) showMessage(this, Msg::ecritureImpossible, {path});
}

// ---- printing -----------------------------------------------------------------------------

void FQOR::imprimer() {
    if (reMots->words().isEmpty()) return;
    QPrinter printer(QPrinter::HighResolution);
    // With no printer installed, the dialog is preset to write a PDF into the home directory.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::home().filePath(QStringLiteral("liste-de-mots.pdf")));
    }
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (dialog.exec() != QDialog::Accepted) return;
    // For the palindrome tab, the printout uses the start text's lines rather than the result
    // words.
    QStringList lines = shownTag_ == tagPalindrome ? mDebut->toPlainText().split(QLatin1Char('\n')) : reMots->words();
    printList(printer, printerFont_, shownHeading_, lines);
}

// ---- clipboard ----------------------------------------------------------------------------

void FQOR::copier() {
    if (reMots->textCursor().hasSelection()) QApplication::clipboard()->setText(reMots->selectedText());
}

void FQOR::toutCopier() {
    // Everything is selected on screen, but the clipboard receives the word list joined by
    // newlines, not the selected text.
    reMots->selectAll();
    QApplication::clipboard()->setText(reMots->words().join(QLatin1Char('\n')));
}

void FQOR::coller() {
    QString text = QApplication::clipboard()->text();
    if (text.isEmpty()) return;
    // The pasted text goes to the active tab's editor; on other tabs it replaces the game text,
    // cut to 2000 characters.
    switch (activeTag()) {
        case tagZAV:
            mZAV->insertPlainText(text);
            break;
        case tagAnagramme:
            mAna->insertPlainText(text);
            break;
        default:
            cbJeu->setEditText(text.left(2000));
            break;
    }
}

// ---- help and definitions -----------------------------------------------------------------

void FQOR::aide() {
    QString selected = reMots->selectedText().trimmed();
    // A selection in the script editor takes priority: it is used as a help keyword, and the
    // selection is cleared.
    if (activeTag() == tagZAV && mZAV->textCursor().hasSelection()) {
        QString keyword = mZAV->textCursor().selectedText();
        QTextCursor c = mZAV->textCursor();
        c.clearSelection();
        mZAV->setTextCursor(c);
        showHelp(this, keyword);
        return;
    }
    // Otherwise a selected result word is looked up as a definition, and with no selection the
    // active tab's help is shown.
    if (!selected.isEmpty()) {
        lookUpDefinition(selected);
        return;
    }
    showHelp(this, helpKeywordForTag(activeTag()));
}

// Only web addresses are opened; the word is percent-encoded.
void FQOR::lookUpDefinition(const QString& word) {
    // The word is lowercased, percent-encoded and appended to the stored dictionary address.
    QUrl url(urlDictionnaire_ + QString::fromLatin1(QUrl::toPercentEncoding(word.toLower())));
    if (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"))
        QDesktopServices::openUrl(url);
    // The selection is cleared whether or not a page was opened.
    QTextCursor c = reMots->textCursor();
    c.clearSelection();
    reMots->setTextCursor(c);
}

// ---- Boggle path --------------------------------------------------------------------------

void FQOR::afficherCheminBoogle() {
    if (activeTag() != tagBoogle || engine() == nullptr || engine()->isDicoOK() == 0) return;
    // The word is trimmed and cut to 99 characters before it is converted into the 100-byte
    // buffer.
    QString word = reMots->selectedText().trimmed().left(99);
    if (word.isEmpty()) return;
    std::array<char, 2001> grid{};
    std::array<char, 100> w{};
    std::array<char, 200> path{};
    if (!toEngineText(cbJeu->currentText(), grid) || !toEngineText(word, w)) return;
    // Any nonzero code from the engine leaves the grid's path unchanged.
    if (engine()->BoogleMot(cseGridH->value(), cseGridV->value(), bog_.minValue(), bog_.maxValue(), grid.data(),
                            w.data(), path.data()) != 0)
        return;
    std::vector<QPoint> cells;
    // The path buffer holds one coordinate of each cell in bytes 0 to 99 and the other in bytes
    // 100 to 199, both 1-based, and a 0 ends the list; bytes 2 and 3 give QPoint(1, 2).
    for (std::size_t i = 0; i < 100 && path[i] != 0; ++i)
        cells.emplace_back(int(static_cast<unsigned char>(path[i])) - 1,
                           int(static_cast<unsigned char>(path[100 + i])) - 1);
    sgBoogle->setPath(std::move(cells), colourFromStored(par_.boggleColor));
}

}  // namespace qor
