// Launching searches from the tabs: the request buffers, the facade call of
// each tab, the engine's messages, and the dictionary choice the searches need.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include "boggle_grid.h"
#include "choix_dico.h"
#include "fqor.h"
#include "message_boxes.h"
#include "qt_names.h"
#include "results_pane.h"
#include "script_editor.h"
#include "text_codec.h"
#include "zav_host.h"

namespace qor {

namespace {

// A launch the host itself refused (a character CP1252 lacks): its message is shown.
constexpr int kNotLaunched = 1;

// The last space-separated word of a text, or its first.
QStringList wordsOf(const QString& text) {
    // Any run of whitespace separates words, and empty pieces are dropped.
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}
// QStringList::value returns an empty string when out of range, so an empty text asks for index -1
// and gives "".
QString lastWord(const QString& text) { return wordsOf(text).value(wordsOf(text).size() - 1); }
QString firstWord(const QString& text) { return wordsOf(text).value(0); }

void paintBaseNormal(QWidget* w) {
    QPalette p = w->palette();
    // This resets the base colour to the application's, which undoes the red that launchExpert
    // sets for invalid logic.
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    w->setPalette(p);
}

}  // namespace

// ---- bChercher ------------------------------------------------------------------------------

void FQOR::chercher() {
    if (enCours_ || engine() == nullptr) return;
    // With no dictionary loaded, the alphabetic dictionary dialog opens instead of a search.
    if (engine()->isDicoOK() == 0) {
        showMessage(this, Msg::aucunDictionnaire);
        isTypeP_ = false;
        choisirDictionnaires(false);
        return;
    }
    QString text = cbJeu->currentText();
    // The game text is moved to the top of the history unless it is already first, and the history
    // keeps at most 16 entries.
    if (cbJeu->count() == 0 || cbJeu->itemText(0) != text) {
        // Signals are blocked so that editing the list does not fire the combo box's own handlers.
        QSignalBlocker block(cbJeu);
        cbJeu->insertItem(0, text);
        while (cbJeu->count() > 16) cbJeu->removeItem(16);
        cbJeu->setCurrentIndex(0);
        cbJeu->setEditText(text);
    }
    // Zeroing the continuation buffer makes a new search start from the beginning instead of
    // continuing.
    cont_.fill(0);
    edSuite->clear();
    reMots->setWords({});
    if (par_.clearLog) mLog->clear();
    runTabSearch();
}

void FQOR::poursuivreApresMot() {
    if (enCours_ || engine() == nullptr || engine()->isDicoOK() == 0) return;
    // The continuation word goes into the first 100 bytes of cont_, and the same tab's search is
    // run again from there.
    if (!toEngineText(edSuite->text(), std::span<char>(cont_.data(), 100))) return;
    runTabSearch();
}

void FQOR::interrompre() {
    // The stop request stays set until runTabSearch clears it before the next launch.
    if (engine() != nullptr) engine()->WantStop(true);
}

bool FQOR::toEngineText(const QString& text, std::span<char> buffer) {
    std::optional<std::string> bytes = toEngine(text);
    // On a refused character the buffer is left untouched and the first such character is named in
    // the message.
    if (!bytes) {
        showMessage(this, Msg::caractereRefuse, {firstForeignChar(text)});
        return false;
    }
    fillBuffer(buffer, *bytes);
    return true;
}

void FQOR::runTabSearch() {
    int tag = activeTag();
    if (tag == tagZAV) {
        runScript();
        return;
    }
    // Every tab except the script tab reads the game text into letters_ before launching.
    if (!toEngineText(cbJeu->currentText(), letters_)) return;
    // Only the anagram search runs asynchronously; launchAnagramme marks itself as running, while
    // the others are marked here and reset after the call returns.
    bool async = tag == tagAnagramme;
    if (!async) setRunning(true);
    // This clears any stop left over from an earlier interruption, so the new search is not cut
    // short.
    engine()->WantStop(false);
    int code = launch(tag);
    if (async && code == 0) return;  // the end arrives as message 8
    // A refused anagram launch undoes the running state and the progress bar that launchAnagramme
    // set up.
    if (async) {
        link_.setAnagramRunning(false);
        ProgressBar->setValue(0);
        ProgressBar->hide();
    }
    // Any refusal returns the window to idle, with a message (Expert's logic
    // and the host's own refusals have theirs already).
    setRunning(false);
    // No message is shown for the host's own refusals or for Expert's -1, because those already
    // showed theirs; -3 means the engine was busy.
    if (code != 0 && code != kNotLaunched && !(tag == tagExpert && code == -1))
        showMessage(this, code == -3 ? Msg::moteurOccupe : Msg::rechercheRefusee, {QString::number(code)});
}

int FQOR::launch(int tag) {
    // The tag and heading are fixed before dispatch, so printing and the palindrome check use the
    // search that was launched.
    shownTag_ = tag;
    shownHeading_ = headingFor(tag);
    switch (tag) {
        case tagInclus:
        case tagMasque:
        case tagContient:
        case tagContientPas:
        case tagLexique:
            // All five explore tabs share one facade call and differ only in filter, flag and
            // argument.
            return launchExplore(tag);
        case tagExpert:
            return launchExpert();
        case tagDoublets:
        case tagEscalettre:
            return launchLadder(tag);
        case tagAnagramme:
            return launchAnagramme();
        case tagPalindrome:
            return launchPalindrome();
        case tagBoogle:
            return launchBoogle();
        case tagPuzzle:
            return launchPuzzle();
        default:
            return -1;
    }
}

int FQOR::launchExplore(int tag) {
    // The value searched is the game letters, except for the lexicon, which sends its own text.
    char* value = letters_.data();
    // Each tab has its own length range; the last branch serves the "does not contain" tab.
    LengthPair& p = tag == tagInclus     ? inc_
                    : tag == tagMasque   ? mas_
                    : tag == tagContient ? con_
                    : tag == tagLexique  ? lex_
                                         : pas_;
    // Filter codes are 1 for included letters, 2 for contains, 3 for does not contain, 4 for mask
    // and 6 for lexicon.
    int filter = 1, flag = 0, argument = 0;
    switch (tag) {
        case tagInclus:
            // Left gives 1, right gives 2, and neither gives 0.
            flag = rbGauche->isChecked() ? 1 : rbDroite->isChecked() ? 2 : 0;
            break;
        case tagMasque:
            filter = 4;
            // Application gives 0, injection 1, and the third choice 2.
            flag = rbApplication->isChecked() ? 0 : rbInjection->isChecked() ? 1 : 2;
            break;
        case tagContient:
            filter = 2;
            flag = cbOrdre->isChecked() ? 1 : 0;
            argument = cseNbLettresCon->value();
            break;
        case tagContientPas:
            filter = 3;
            argument = cseNbLettresPas->value();
            break;
        case tagLexique:
            filter = 6;
            if (!toEngineText(mLexique->toPlainText(), std::span<char>(second_.data(), 2000))) return kNotLaunched;
            value = second_.data();
            break;
        default:
            break;
    }
    lastMin_ = p.minValue();
    lastMax_ = p.maxValue();
    // The heading is rebuilt here because launch built it before lastMin_ and lastMax_ held this
    // search's lengths.
    shownHeading_ = headingFor(tag);
    return engine()->Explore(value, lastMin_, lastMax_, filter, cont_.data(), flag, argument);
}

int FQOR::launchExpert() {
    // A previous red marking of invalid logic is cleared before each attempt.
    paintBaseNormal(edLogique);
    std::array<char*, 6> values{};
    std::array<int, 6> filters{};
    for (std::size_t i = 0; i < 6; ++i) {
        // Slot 0 takes the game text; slots 1 to 5 take the filter fields, each paired with its
        // combo box's index.
        QString text = i == 0 ? cbJeu->currentText() : edFiltre[i]->text();
        if (!toEngineText(text, expertValues_[i])) return kNotLaunched;
        values[i] = expertValues_[i].data();
        filters[i] = cbFiltre[i]->currentIndex();
    }
    if (!toEngineText(edLogique->text(), logic_)) return kNotLaunched;
    lastMin_ = exp_.minValue();
    lastMax_ = exp_.maxValue();
    int code = engine()->Expert(lastMin_, lastMax_, cont_.data(), values.data(), filters.data(), logic_.data());
    // -1 means the logic expression was rejected: the field turns red and runTabSearch shows no
    // second message.
    if (code == -1) {
        showMessage(this, Msg::logiqueInvalide);
        QPalette p = edLogique->palette();
        p.setColor(QPalette::Base, Qt::red);
        edLogique->setPalette(p);
    }
    return code;
}

int FQOR::launchLadder(int tag) {
    bool doublets = tag == tagDoublets;
    QLineEdit* target = doublets ? edCible : edLogoCible;
    bool path = doublets ? rbDoubletChemin->isChecked() : rbLogoCible->isChecked();
    bool farthest = doublets ? rbDoubletPlusLoin->isChecked() : rbLogoPlusLoin->isChecked();
    // A distance of 0 is sent when the farthest words are asked for.
    int distance = farthest ? 0 : (doublets ? cseDistanceDou : cseDistanceEsc)->value();
    // Path mode fills the target buffer and does not use the continuation buffer.
    if (path) {
        if (!toEngineText(target->text(), target_)) return kNotLaunched;
        return doublets ? engine()->CarollCible(letters_.data(), target_.data())
                        : engine()->EchelleCible(letters_.data(), target_.data());
    }
    return doublets ? engine()->CarollDistance(letters_.data(), distance, cont_.data())
                    : engine()->EchelleDistance(letters_.data(), distance, cont_.data());
}

int FQOR::launchAnagramme() {
    // The forbidden words are converted into all 2001 bytes of the second buffer.
    if (!toEngineText(mMotsInterdits->toPlainText(), std::span<char>(second_.data(), 2001))) return kNotLaunched;
    lastMin_ = ana_.minValue();
    lastMax_ = ana_.maxValue();
    setRunning(true);
    ProgressBar->setValue(0);
    ProgressBar->show();
    link_.setAnagramRunning(true);
    // The engine sends the end of a search just before it lets go of the
    // facade: a search launched at once may find it still taken for a moment.
    int code = -3;
    for (int tries = 0; tries < 100 && code == -3; ++tries) {
        if (tries > 0) QThread::msleep(10);
        code = engine()->Anagramme(second_.data(), letters_.data(), cont_.data(), cseNbMaxAna->value(),
                                   cseNbMinAna->value(), lastMin_, lastMax_);
    }
    return code;
}

int FQOR::launchPalindrome() {
    // recordPalindrome runs before the words are read.
    recordPalindrome();
    // Only the last word of the start text and the first word of the end text are sent.
    QString start = lastWord(mDebut->toPlainText());
    QString end = firstWord(mFin->toPlainText());
    // The engine folds the case itself when the dictionary holds capitals only;
    // native-case and phonetic dictionaries keep the text as typed.
    if (!toEngineText(start, letters_) || !toEngineText(end, std::span<char>(second_.data(), 2001)))
        return kNotLaunched;
    // The first entry of the direction list sends 1, and every other entry sends 0.
    int direction = pcPalindrome->currentIndex() == 0 ? 1 : 0;
    return engine()->Palindrome(letters_.data(), second_.data(), cont_.data(), direction);
}

int FQOR::launchBoogle() {
    int points = 0;
    lastMin_ = bog_.minValue();
    lastMax_ = bog_.maxValue();
    // The points go to the label even when the call fails, and then show 0.
    int code = engine()->Boogle(&points, cseGridH->value(), cseGridV->value(), lastMin_, lastMax_, letters_.data(),
                                cont_.data());
    lbBogPoints->setText(QString::number(points));
    return code;
}

int FQOR::launchPuzzle() {
    if (!toEngineText(mPuzzle->toPlainText(), std::span<char>(second_.data(), 2000))) return kNotLaunched;
    lastMin_ = puz_.minValue();
    lastMax_ = puz_.maxValue();
    // The progress bar is shown only while this call runs synchronously, and it is hidden again
    // once the call returns.
    ProgressBar->setValue(0);
    ProgressBar->show();
    int code = engine()->Puzzle(second_.data(), lastMin_, lastMax_, cseNbMinPuz->value(), cseNbMaxPuz->value());
    ProgressBar->setValue(0);
    ProgressBar->hide();
    return code;
}

// The heading of a printout, fixed when the search is launched.
QString FQOR::headingFor(int tag) const {
    // The letters are read back from the engine buffer, so the heading shows the text exactly as
    // it was sent.
    QString letters = fromEngine(bufferText(letters_));
    switch (tag) {
        case tagInclus:
            return u("Mots constructibles avec les lettres '%1', de longueur %2 à %3")
                .arg(letters)
                .arg(lastMin_)
                .arg(lastMax_);
        case tagMasque:
            return u("Mots correspondant au masque '%1', de longueur %2 à %3").arg(letters).arg(lastMin_).arg(lastMax_);
        case tagContient:
            return u("Mots contenant au moins %1 lettres parmi '%2', de longueur %3 à %4")
                .arg(cseNbLettresCon->value())
                .arg(letters)
                .arg(lastMin_)
                .arg(lastMax_);
        case tagContientPas:
            return u("Mots ne contenant aucune des lettres '%1', de longueur %2 à %3")
                .arg(letters)
                .arg(lastMin_)
                .arg(lastMax_);
        case tagExpert:
            return u("Mots passant les filtres du mode Expert");
        case tagDoublets:
            if (rbDoubletChemin->isChecked()) return u("Chemin minimal reliant %1 à %2").arg(letters, edCible->text());
            if (rbDoubletEloignes->isChecked())
                return u("Mots éloignés de %1 de %2 mots").arg(letters).arg(cseDistanceDou->value());
            return u("Mots les plus éloignés de %1").arg(letters);
        case tagEscalettre:
            if (rbLogoCible->isChecked()) return u("Chaîne reliant %1 à %2").arg(letters, edLogoCible->text());
            if (rbLogoDistance->isChecked())
                return u("Mots éloignés de %1 de %2 mots").arg(letters).arg(cseDistanceEsc->value());
            return u("Mots les plus éloignés de %1").arg(letters);
        case tagAnagramme:
            return u("Recherche d'anagrammes avec les lettres %1").arg(mAna->toPlainText());
        case tagZAV:
            return u("Résultat du script %1").arg(scriptEditor_->path());
        case tagPalindrome:
            return u("Recherche de palindromes");
        case tagLexique:
            return u("Mots constructibes avec le lexique %1").arg(mLexique->toPlainText());
        case tagPuzzle:
            return u("Mots constructibles avec les pièces de puzzle %1").arg(mPuzzle->toPlainText());
        case tagBoogle:
            return u("Mots constructibles avec le boogle %1 x %2 %3")
                .arg(cseGridH->value())
                .arg(cseGridV->value())
                .arg(letters);
        default:
            return {};
    }
}

// ---- engine messages --------------------------------------------------------------------------

void FQOR::onMessage(ZavMessage& message) {
    switch (message.kind) {
        // The selection arrives as a clear followed by one line message for each word.
        case ZAV_MSG_SEL_CLEAR:
            reMots->setWords({});
            break;
        case ZAV_MSG_SEL_LINE:
            reMots->appendWord(fromEngine(zavhost::selectionLine(message)));
            break;
        case ZAV_MSG_RESULT_TEXT:
            setResultText(zavhost::resultText(message).text);
            break;
        case ZAV_MSG_RESULT_FORMAT:
            formatWord(message);
            break;
        case ZAV_MSG_LOG:
            appendLog(fromEngine(zavhost::logText(message)));
            break;
        case ZAV_MSG_ASK_FILE:
        case ZAV_MSG_ASK_TEXT:
            askScriptQuestion(message);
            break;
        case ZAV_MSG_RUN_END:
            scriptEnded(message);
            break;
        // The end of an anagram search undoes the running state and the progress bar that
        // launchAnagramme set up.
        case ZAV_MSG_ANAG_END:
            link_.setAnagramRunning(false);
            setRunning(false);
            ProgressBar->setValue(0);
            ProgressBar->hide();
            break;
        case ZAV_MSG_TRACE:
            lPositionSaisie->setText(fromEngine(zavhost::traceText(message)));
            break;
        case ZAV_MSG_MESSAGE_BOX: {
            zavhost::MessageBox box = zavhost::messageBox(message);
            auto answer = showEngineMessage(this, fromEngine(box.text), fromEngine(box.title), box.icon, box.buttons);
            // Yes or Ok answers OK, No answers NO, and any other answer, such as closing the box,
            // cancels.
            zavhost::answerMessageBox(message, answer == QMessageBox::Yes || answer == QMessageBox::Ok ? ZAV_ANSWER_OK
                                               : answer == QMessageBox::No                             ? ZAV_ANSWER_NO
                                                                           : ZAV_ANSWER_CANCEL);
            break;
        }
        default:
            // A message of any other kind is refused rather than left unanswered.
            zavhost::refuse(message);
    }
}

void FQOR::fillBoggleGrid() {
    // The grid text is cut to 2000 characters.
    QString letters = cbJeu->currentText().left(2000);
    // Capitals are folded only for alphabetic dictionaries that do not keep their native case.
    if (!par_.isNatif && !isTypeP_) letters = foldCapitals(letters);
    sgBoogle->setGrid(cseGridH->value(), cseGridV->value(), letters);
}

// ---- dictionary choice ------------------------------------------------------------------------

void FQOR::choisirDictionnaires(bool phonetic) {
    if (engine() == nullptr) return;
    // The busy flag keeps searches, continuation and sort changes out while the dialog and the
    // build run.
    enCours_ = true;
    QStringList chosen;
    int words = 0;
    // The current files and word count are shown only when the loaded dictionaries are of the kind
    // being chosen.
    if (engine()->isDicoOK() != 0 && isTypeP_ == phonetic) {
        char* files = engine()->GetDicFiles();
        if (files != nullptr) {
            // The engine's list is separated by semicolons and handed back with FreeDicFiles once
            // it has been read.
            chosen = QFile::decodeName(files).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            engine()->FreeDicFiles(files);
        }
        words = engine()->GetDicWCount();
    }
    ChoixDico dialog(phonetic, chosen, words, this);
    if (dialog.exec() == QDialog::Accepted) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The list is sent with a trailing semicolon: "a.dic" and "b.dic" become "a.dic;b.dic;".
        QByteArray list = QFile::encodeName(dialog.chosenFiles().join(QLatin1Char(';')) + QLatin1Char(';'));
        int code = engine()->BuildDico(list.constData(), phonetic);
        QApplication::restoreOverrideCursor();
        // The kind is kept only with dictionaries that loaded.
        if (code == 0) {
            // The kind changes only after a successful build; a failed build keeps the previous
            // one.
            isTypeP_ = phonetic;
            if (!phonetic) checkCaseMode();
        }
    }
    enCours_ = false;
    // The parameters menu opens once any dictionary is loaded, whatever this build returned.
    if (engine()->isDicoOK() != 0) MenuParametres->setEnabled(true);
}

}  // namespace qor
