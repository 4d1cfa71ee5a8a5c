// The results pane: the six orders re-sorting without a new search, the
// continuation over two pages, dictionary colours, the line count and the
// empty selection, saving as .txt and .rtf, a printout read back from PDF,
// the clipboard, the Boggle path and the definition look-up.
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>

#include "boggle_grid.h"
#include "qor_test_support.h"
#include "rtf_writer.h"

using namespace qortest;

namespace {

// Every word of three letters over A..N: more than one page of results.
std::vector<std::string> threeLetterWords() {
    // Built in nested order A..N for each of three positions, so the list is already alphabetical
    // and holds 14 × 14 × 14 = 2744 words, more than the 2000 that continuationOverTwoPages
    // expects on the first page.
    std::vector<std::string> words;
    for (char a = 'A'; a <= 'N'; ++a)
        for (char b = 'A'; b <= 'N'; ++b)
            for (char c = 'A'; c <= 'N'; ++c) words.push_back({a, b, c});
    return words;
}

// Most of these words use only the letters of CHIENS plus one more, so the inclusion search on
// CHIENS? finds words in both lists; HIC and CHE also fall within the three-letter words over
// A..N.
const std::vector<std::string> kFirst = {"CHAT", "CHIEN", "CHIENS", "NICHE", "SCIE", "HIC", "NI", "SI", "CHE"};
const std::vector<std::string> kSecond = {"CHINE", "CHINES", "NICHES", "SEIN", "CHIC", "INCISE"};

// Registered as the https handler in definitionLookUp, so an opened link is recorded instead of
// reaching a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Called by QDesktopServices through the slot name "open" given at registration; the slot must
    // therefore stay declared as a slot.
    void open(const QUrl& url) { urls << url; }
};

// Sums the default letter values, indexed by the letter's distance from 'A' (CHAT reads indices 2,
// 7, 0 and 19); it expects upper-case A to Z only.
int value(const QString& word) {
    auto values = zavhost::defaultLetterValues();
    int v = 0;
    for (QChar c : word) v += values[std::size_t(c.unicode() - 'A')];
    return v;
}

// Key for the "envers" order, which sorts words by their reversed spelling: CHAT compares as TAHC.
QString reversed(QString s) {
    std::reverse(s.begin(), s.end());
    return s;
}

// Reads the printed PDF back as text through the external pdftotext tool, writing to standard
// output ("-"); if the tool is missing or does not finish within 20 s, the result is empty or
// partial and the checks on it fail.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Answers the save dialog with this file name.
void answerSave(ModalWatcher& watcher, const QString& path) {
    // Types the file name into the dialog's line edit, found by its object name, and invokes
    // accept, as a user would.
    watcher.expect(QStringLiteral("SaveDialog"), [path](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

}  // namespace

// Every slot drives the one main window built in initTestCase, so the tab, the letters and the
// sort order left by one slot carry into the next.
class ResultsPane : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<qor::FQOR> w;
    // The words of the three dictionaries in order, given to oracle to compute the expected
    // results.
    std::vector<std::string> all;

    // A null letters string keeps the field's current text, as the mask searches need after
    // setting it themselves. The spy is created before chercher, so a search that finishes
    // synchronously is already counted and is not waited for. The wait's outcome is not checked,
    // so a timeout shows up as wrong words.
    QStringList search(int tag, const QString& letters) {
        w->selectTag(tag);
        if (!letters.isNull()) child<QComboBox>(w.get(), "cbJeu")->setEditText(letters);
        QSignalSpy done(w.get(), &qor::FQOR::searchFinished);
        w->chercher();
        if (done.count() == 0) done.wait(30000);
        return w->resultWords();
    }

    // Words of 2 to 7 letters drawn from CHIENS plus one joker, the same bounds given to the
    // oracle in ordersResort.
    QStringList inclusAll() {
        child<QRadioButton>(w.get(), "rbEntre")->setChecked(true);
        child<QSpinBox>(w.get(), "cseLgMinInc")->setValue(2);
        return search(qor::tagInclus, QStringLiteral("CHIENS?"));
    }

private slots:
    void initTestCase() {
        TestEnv::clearSettings();
        TestEnv::quietStart();
        TestEnv::set(QStringLiteral("Paramètres/InterfaceSimple"), QStringLiteral("0"));
        TestEnv::set(QStringLiteral("Paramètres/colorerMots"), QStringLiteral("1"));
        // Written before the window is created: three dictionaries with a colour each for the
        // first two, and coloured words turned on.
        TestEnv::set(QStringLiteral("Fichier/DicoNbre"), QStringLiteral("3"));
        TestEnv::set(QStringLiteral("Fichier/Dico1"), env.words(QStringLiteral("un.txt"), kFirst));
        TestEnv::set(QStringLiteral("Fichier/Dico2"), env.words(QStringLiteral("deux.txt"), kSecond));
        TestEnv::set(QStringLiteral("Fichier/Dico3"), env.words(QStringLiteral("trois.txt"), threeLetterWords()));
        TestEnv::set(QStringLiteral("Fichier/Couleur1"), QString::number(0x0000FF));  // red, stored BGR
        TestEnv::set(QStringLiteral("Fichier/Couleur2"), QString::number(0xFF0000));  // blue
        all = kFirst;
        all.insert(all.end(), kSecond.begin(), kSecond.end());
        for (auto& t : threeLetterWords()) all.push_back(t);
        w = std::make_unique<qor::FQOR>();
        QVERIFY(start(*w));
        // 1 here means the three dictionaries were loaded.
        QCOMPARE(w->engine()->isDicoOK(), 1);
    }

    void cleanupTestCase() {
        w->close();
        w.reset();
    }

    // Each order button re-sorts the shown words at once, without a search.
    void ordersResort() {
        QStringList words = inclusAll();
        // The pane must hold exactly the words that can be spelled from CHIENS? with 2 to 7
        // letters, whatever order it shows them in.
        QCOMPARE(sorted(words), oracle(
                                    all, [](auto& s) { return fromLetters(s, "CHIENS?"); }, 2, 7));
        struct Order {
            const char* criterion;
            const char* direction;
            std::function<bool(const QString&, const QString&)> inOrder;  // a may come before b
        };
        // Each order is tested with a non-strict comparison, so ties may come in any order; for
        // example, two five-letter words may appear either way round under rbTaille.
        const Order orders[] = {
            {"rbAlpha", "rbCroissant", [](auto& a, auto& b) { return a <= b; }},
            {"rbAlpha", "rbDecroissant", [](auto& a, auto& b) { return a >= b; }},
            {"rbTaille", "rbCroissant", [](auto& a, auto& b) { return a.size() <= b.size(); }},
            {"rbTaille", "rbDecroissant", [](auto& a, auto& b) { return a.size() >= b.size(); }},
            {"rbEnvers", "rbCroissant", [](auto& a, auto& b) { return reversed(a) <= reversed(b); }},
            {"rbEnvers", "rbDecroissant", [](auto& a, auto& b) { return reversed(a) >= reversed(b); }},
            {"rbValeur", "rbCroissant", [](auto& a, auto& b) { return value(a) <= value(b); }},
            {"rbValeur", "rbDecroissant", [](auto& a, auto& b) { return value(a) >= value(b); }},
        };
        // Created after the search, so any count here would mean that a change of order started a
        // new search instead of only re-sorting.
        QSignalSpy searches(w.get(), &qor::FQOR::searchFinished);
        for (const Order& o : orders) {
            child<QRadioButton>(w.get(), o.criterion)->setChecked(true);
            child<QRadioButton>(w.get(), o.direction)->setChecked(true);
            // Read at once with no wait, so the re-sort must already be done when the radio button
            // changes.
            QStringList now = w->resultWords();
            QCOMPARE(sorted(now), sorted(words));
            for (int i = 1; i < now.size(); ++i)
                QVERIFY2(
                    o.inOrder(now[i - 1], now[i]),
                    qPrintable(QStringLiteral("%1 %2: %3 / %4")
                                   .arg(QLatin1String(o.criterion), QLatin1String(o.direction), now[i - 1], now[i])));
        }
        QCOMPARE(searches.count(), 0);
        // With 40 words shown the title reads "40 lignes affichées".
        QCOMPARE(child<QGroupBox>(w.get(), "gbMots")->title(), QStringLiteral("%1 lignes affichées").arg(words.size()));
        // Puts back alphabetical ascending order for the slots that follow.
        child<QRadioButton>(w.get(), "rbAlpha")->setChecked(true);
        child<QRadioButton>(w.get(), "rbCroissant")->setChecked(true);
    }

    // Words of the first dictionary in its colour, of the second in its own.
    void dictionaryColours() {
        // Each word is its own block; its colour is read from the first fragment's foreground.
        // Words found in neither list, meaning the three-letter ones, are not checked.
        inclusAll();
        auto* pane = child<QTextEdit>(w.get(), "reMots");
        int checked = 0;
        for (QTextBlock b = pane->document()->begin(); b.isValid(); b = b.next()) {
            std::string word = b.text().toStdString();
            QColor colour = b.begin().fragment().charFormat().foreground().color();
            if (std::find(kSecond.begin(), kSecond.end(), word) != kSecond.end()) {
                QVERIFY2(colour == QColor(0, 0, 255), word.c_str());
                ++checked;
            } else if (std::find(kFirst.begin(), kFirst.end(), word) != kFirst.end()) {
                QVERIFY2(colour == QColor(255, 0, 0), word.c_str());
                ++checked;
            }
        }
        // Without this floor, an empty pane would pass the loop.
        QVERIFY(checked >= 6);
    }

    void emptyResult() {
        // No dictionary contains a Z, so nothing can match.
        QStringList words = search(qor::tagInclus, QStringLiteral("ZZZ"));
        QVERIFY(words.isEmpty());
        QCOMPARE(child<QGroupBox>(w.get(), "gbMots")->title(), QStringLiteral("Sélection vide"));
        auto* menu = child<QMenu>(w.get(), "MenuFichier");
        // Emitted by hand so that the menu updates its actions' enabled state without being shown.
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->objectName() == QStringLiteral("menuImprimer") ||
                a->objectName() == QStringLiteral("menuEnregistrerSous"))
                QVERIFY(!a->isEnabled());
    }

    // A full page hands back its last word; "Poursuivre après le mot" shows
    // the rest, and the two pages make the whole list.
    void continuationOverTwoPages() {
        w->selectTag(qor::tagMasque);
        child<QComboBox>(w.get(), "cbJeu")->setEditText(QStringLiteral("???"));
        // The letters were set just above, so a null string is passed to keep them.
        QStringList first = search(qor::tagMasque, QString());
        QCOMPARE(first.size(), 2000);
        auto* suite = child<QLineEdit>(w.get(), "edSuite");
        QVERIFY(!suite->text().isEmpty());
        QVERIFY(child<QPushButton>(w.get(), "sbSuite")->isEnabled());
        QSignalSpy done(w.get(), &qor::FQOR::searchFinished);
        child<QPushButton>(w.get(), "sbSuite")->click();
        QVERIFY(done.count() > 0 || done.wait(20000));
        QStringList second = w->resultWords();
        QStringList expected = oracle(all, [](auto& s) { return maskMatches("???", s.c_str()); });
        // The two pages together must give the full list, so no word is lost or repeated where the
        // first page ends and the second takes over from the word in edSuite.
        QCOMPARE(first.size() + second.size(), expected.size());
        QCOMPARE(sorted(first + second), expected);
        // After the last page there is nothing left to continue from, so the field is empty and
        // the button is disabled.
        QVERIFY(suite->text().isEmpty());
        QVERIFY(!child<QPushButton>(w.get(), "sbSuite")->isEnabled());
    }

    void saveText() {
        QStringList words = inclusAll();
        ModalWatcher watcher;
        // A lower-case and an upper-case extension must both give plain text: one word per line,
        // with CR LF after each word including the last.
        for (const char* name : {"liste.txt", "LISTE2.TXT"}) {
            QString path = env.path(QString::fromLatin1(name));
            answerSave(watcher, path);
            w->enregistrerSous();
            QFile f(path);
            QVERIFY2(f.open(QIODevice::ReadOnly), name);
            QCOMPARE(QString::fromLatin1(f.readAll()), words.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        }
        QVERIFY(watcher.unexpected().isEmpty());
    }

    // A name without extension gets ".rtf" and keeps the colours; an existing
    // file is replaced only on Yes.
    void saveRichText() {
        QStringList words = inclusAll();
        ModalWatcher watcher;
        // Given without an extension, the name gets ".rtf".
        QString path = env.path(QStringLiteral("riche"));
        answerSave(watcher, path);
        w->enregistrerSous();
        QFile f(path + QStringLiteral(".rtf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray rtf = f.readAll();
        f.close();
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
        // The colour table holds red and blue, from the BGR values stored for the first two
        // dictionaries.
        QVERIFY(rtf.contains("\\red255\\green0\\blue0;"));
        QVERIFY(rtf.contains("\\red0\\green0\\blue255;"));
        // One paragraph per word, each word followed directly by its \par.
        QCOMPARE(int(rtf.count("\\par")), int(words.size()));
        for (const QString& word : words) QVERIFY(rtf.contains(word.toLatin1() + "\\par"));
        answerSave(watcher, path + QStringLiteral(".rtf"));
        watcher.expectBox(QStringLiteral("msgRemplacerFichier"), QMessageBox::No);
        // A different search runs first, so any overwrite would change the bytes compared below.
        search(qor::tagInclus, QStringLiteral("CHAT"));
        w->enregistrerSous();
        QVERIFY(f.open(QIODevice::ReadOnly));
        // No to the replace question must leave the earlier file untouched.
        QCOMPARE(f.readAll(), rtf);
        QVERIFY(!watcher.pending());
        QVERIFY(watcher.unexpected().isEmpty());
    }

    void rtfWriterEscapes() {
        // The third field turns on bold and italic (\b\i); an invalid QColor falls back to colour
        // index 0, the default. É is written as its CP1252 hex escape, and braces and backslash
        // are escaped with a backslash.
        std::string rtf = qor::writeRtf(
            {{QStringLiteral("É{b}\\"), QColor(1, 2, 3), true}, {QStringLiteral("plain"), QColor(), false}});
        QVERIFY(rtf.find("\\'c9\\{b\\}\\\\") != std::string::npos);
        QVERIFY(rtf.find("\\red1\\green2\\blue3;") != std::string::npos);
        QVERIFY(rtf.find("\\cf1\\b\\i ") != std::string::npos);
        QVERIFY(rtf.find("\\cf0\\b0\\i0 plain\\par") != std::string::npos);
    }

    // The printout: the heading of the search that filled the pane, then the
    // words in columns, over several pages.
    void printToPdf() {
        w->selectTag(qor::tagMasque);
        child<QComboBox>(w.get(), "cbJeu")->setEditText(QStringLiteral("???"));
        child<QComboBox>(w.get(), "cbJeu")->setEditText(QStringLiteral("???"));
        QStringList words = search(qor::tagMasque, QString());
        // The heading must still describe the mask search even though another tab is now selected.
        w->selectTag(qor::tagInclus);  // the heading follows the search, not the tab
        QString pdf = env.path(QStringLiteral("liste.pdf"));
        ModalWatcher watcher;
        // The dialog may have no field named "filename", so it is accepted either way and the
        // PDF's existence is checked afterwards.
        watcher.expect(QStringLiteral("PrintDialog"), [pdf](QWidget* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("filename"));
            if (edit != nullptr) edit->setText(pdf);
            static_cast<QDialog*>(d)->accept();
        });
        w->imprimer();
        QVERIFY(watcher.unexpected().isEmpty());
        QVERIFY(QFile::exists(pdf));
        QString text = pdfText(pdf);
        QCOMPARE(int(text.count(QStringLiteral("Mots correspondant au masque '?\?\?', de longueur 0 à 99"))), 1);
        // pdftotext ends each page with a form feed, so two or more mean at least two pages.
        QVERIFY(text.count(QLatin1Char('\f')) >= 2);  // more than one page
        // The first, middle and last words sample the list across its pages.
        for (const QString& word : {words.first(), words[words.size() / 2], words.last()})
            QVERIFY2(text.contains(word), qPrintable(word));
    }

    void clipboard() {
        QStringList words = inclusAll();
        w->toutCopier();
        // The clipboard gets the words joined by LF, unlike the CR LF used in saved files.
        QCOMPARE(QApplication::clipboard()->text(), words.join(QLatin1Char('\n')));
        QApplication::clipboard()->setText(QStringLiteral("NICHES"));
        w->selectTag(qor::tagInclus);
        child<QComboBox>(w.get(), "cbJeu")->setEditText(QStringLiteral("AB"));
        w->coller();
        QCOMPARE(child<QComboBox>(w.get(), "cbJeu")->currentText(), QStringLiteral("NICHES"));
        // Ctrl+V in the letters field replaces its text too.
        child<QComboBox>(w.get(), "cbJeu")->setEditText(QStringLiteral("AB"));
        QApplication::clipboard()->setText(QStringLiteral("CHAT"));
        auto* edit = child<QComboBox>(w.get(), "cbJeu")->lineEdit();
        // The window is activated and the line edit focused so that the paste key sequence reaches
        // it.
        w->activateWindow();
        edit->setFocus();
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(child<QComboBox>(w.get(), "cbJeu")->currentText(), QStringLiteral("CHAT"));
    }

    void boggleWordPath() {
        child<QSpinBox>(w.get(), "cseGridH")->setValue(3);
        child<QSpinBox>(w.get(), "cseGridV")->setValue(3);
        // The grid is filled row by row: C H I / A N E / S C T. CHIEN runs (0,0) → (1,0) → (2,0) →
        // (2,1) → (1,1), and there is no other path, since the second C at (1,2) is not next to H.
        QStringList words = search(qor::tagBoogle, QStringLiteral("CHIANESCT"));
        QVERIFY(words.contains(QStringLiteral("CHIEN")));
        auto* pane = child<QTextEdit>(w.get(), "reMots");
        // The block number equals the word's index because the pane shows one word per block, in
        // the same order as resultWords.
        QTextCursor c(pane->document()->findBlockByNumber(int(words.indexOf(QStringLiteral("CHIEN")))));
        c.select(QTextCursor::BlockUnderCursor);
        c.setPosition(c.block().position());
        // Selects the block's text without its trailing separator, as a user selecting the word
        // would.
        c.setPosition(c.block().position() + c.block().length() - 1, QTextCursor::KeepAnchor);
        pane->setTextCursor(c);
        w->afficherCheminBoogle();
        auto* grid = w->findChild<qor::BoggleGrid*>(QStringLiteral("sgBoogle"));
        const std::vector<QPoint>& path = grid->path();
        QCOMPARE(int(path.size()), 5);
        // The path may run from either end of the word.
        const QString letters = QStringLiteral("CHIANESCT");
        QString read;
        for (QPoint p : path) read += letters[p.y() * 3 + p.x()];
        QVERIFY2(read == QStringLiteral("CHIEN") || read == QStringLiteral("NEIHC"), qPrintable(read));
        // Each step moves at most one cell in each direction, diagonals included.
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (i > 0)
                QVERIFY(std::abs(path[i].x() - path[i - 1].x()) <= 1 && std::abs(path[i].y() - path[i - 1].y()) <= 1);
        }
    }

    void definitionLookUp() {
        UrlCatcher catcher;
        // Every https link opened from here on goes to the catcher.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QStringList words = inclusAll();
        auto* pane = child<QTextEdit>(w.get(), "reMots");
        QTextCursor c(pane->document()->begin());
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        pane->setTextCursor(c);
        child<QPushButton>(w.get(), "bAide")->click();
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls.first().toString(),
                 QStringLiteral("https://fr.wiktionary.org/wiki/") + words.first().toLower());
        // The selection is cleared after the look-up.
        QVERIFY(!pane->textCursor().hasSelection());
        // Removes the handler so that nothing after this slot is caught.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
};

// Runs the slots in the order they are declared, which the shared window state relies on.
QTEST_MAIN(ResultsPane)
#include "qor_results_test.moc"
