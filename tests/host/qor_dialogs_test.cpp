// The letter and phoneme dialogs and the small windows: letter keys and the
// whole-alphabet buttons, new values re-sorting a list by value, phoneme sets
// refused while incomplete, the letter count, tips advancing, the about box's
// gestures and versions, the version page, the splash and the maker's window.
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>

#include "abecedaire.h"
#include "apropos.h"
#include "astuce.h"
#include "decompte.h"
#include "new_version.h"
#include "phoneme.h"
#include "qor_test_support.h"

using namespace qortest;

namespace {

// The ten words written to mots.txt and made the default dictionary; all are plain capitals A to
// Z, so rankValue can score each of them, and valuesResortResults expects all ten back from a
// search.
const std::vector<std::string> kWords = {"ZOO", "ABAT", "BAC", "KAYAK", "WAGON", "AXE", "ETE", "JAZZ", "MER", "NEZ"};

// Value of a word with the letter values A=1 ... Z=26.
int rankValue(const QString& word) {
    // Sums c - 'A' + 1 over the letters, so only capitals A to Z give sensible values: "BAC" is 2
    // + 1 + 3 = 6 and "ETE" is 5 + 20 + 5 = 30.
    int v = 0;
    for (QChar c : word) v += c.unicode() - 'A' + 1;
    return v;
}

// Registered with QDesktopServices::setUrlHandler under the slot name "open", so links opened by
// buttons land here instead of in a browser; the Q_OBJECT macro and the slot are what let Qt call
// it by name.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to open, in the order the calls came.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// Returns the first visible top-level widget with that object name, or null; hidden windows are
// skipped, so a window that was closed counts as gone.
QWidget* topLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QString::fromLatin1(name) && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

// QTest runs each private slot as one test in declaration order, calling init before each of them;
// initTestCase runs once before all.
class DialogsTest : public QObject {
    Q_OBJECT
    TestEnv env;
    // Path of the words file, set once in initTestCase.
    QString dico;

    // Writes a version page and points the program at it.
    void versionPage(const QByteArray& content) {
        // The page lives in the test environment's folder and is rewritten from scratch on each
        // call, since Truncate drops any older content.
        QString path = env.path(QStringLiteral("version.html"));
        QFile f(path);
        // QVERIFY in this void helper only leaves the helper on failure; the calling test carries
        // on and reports the failure afterwards.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        // The program reads the page address from this variable, so a local file URL stands in for
        // the web page.
        qputenv("QOR_URL_VERSION", QUrl::fromLocalFile(path).toString().toUtf8());
    }

private slots:
    // Writes the dictionary once and points the program's default dictionary at it for every test.
    void initTestCase() {
        dico = env.words(QStringLiteral("mots.txt"), kWords);
        qputenv("QOR_DICO_DEFAUT", dico.toUtf8());
    }

    // Each test starts from empty settings; afficheImage at 0 is the baseline, and
    // tipAndSplashAtStart sets it to 1 when it wants the splash. newVersionAtStart also calls this
    // directly between its cases.
    void init() {
        TestEnv::clearSettings();
        TestEnv::quietStart();
        TestEnv::set(QStringLiteral("Paramètres/afficheImage"), QStringLiteral("0"));
    }

    // ---- letter values ----------------------------------------------------------------------

    void letterKeys() {
        // letter is the index of the changed value, 0 for A, and expected is its value after one
        // key press from 5.
        struct Case {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int letter;
            int expected;  // from the value 5
        };
        // The focus is on the A box, yet the key names the letter that changes: a plain E raises E
        // to 6, Shift lowers it to 4, Control sets it to 0, and Control+A clears A itself.
        const Case cases[] = {
            {Qt::Key_E, Qt::NoModifier, 4, 6},      {Qt::Key_E, Qt::ShiftModifier, 4, 4},
            {Qt::Key_E, Qt::ControlModifier, 4, 0}, {Qt::Key_Z, Qt::NoModifier, 25, 6},
            {Qt::Key_A, Qt::ControlModifier, 0, 0},
        };
        for (const Case& c : cases) {
            // A fresh dialog per case, so one case's change cannot leak into the next.
            std::array<std::int32_t, 26> start{};
            start.fill(5);
            qor::Abecedaire dialog(start);
            dialog.show();
            auto* udA = child<QSpinBox>(&dialog, "udA");
            udA->setFocus();
            QTest::keyClick(udA, c.key, c.modifiers);
            qor::Abecedaire::Values v = dialog.values();
            // On failure the message gives the key, the modifiers and the value actually found.
            QVERIFY2(
                v[std::size_t(c.letter)] == c.expected,
                qPrintable(QStringLiteral("key %1 mods %2: %3").arg(c.key).arg(int(c.modifiers)).arg(v[c.letter])));
            // Only the letter named by the key may move; the other 25 must still read 5.
            for (int k = 0; k < 26; ++k)
                if (k != c.letter) QCOMPARE(v[std::size_t(k)], 5);
        }
    }

    void wholeAlphabet() {
        std::array<std::int32_t, 26> start{};
        start.fill(98);
        qor::Abecedaire dialog(start);
        // Starting from 98, the first click gives 99 and the second changes nothing, which is what
        // the check below relies on.
        child<QWidget>(&dialog, "udAll")->findChild<QAbstractButton*>(QStringLiteral("udAllPlus"))->click();
        child<QWidget>(&dialog, "udAll")->findChild<QAbstractButton*>(QStringLiteral("udAllPlus"))->click();
        QCOMPARE(dialog.values()[0], 99);  // the boxes stop at 99
        // The minus button is found under the dialog itself, not under udAll; one click brings
        // every box, H included, back from 99 to 98.
        child<QAbstractButton>(&dialog, "udAllMoins")->click();
        QCOMPARE(dialog.values()[7], 98);
        child<QPushButton>(&dialog, "bScrabble")->click();
        auto scrabble = zavhost::defaultLetterValues();
        // bScrabble loads exactly the engine's default letter values.
        QVERIFY(std::equal(scrabble.begin(), scrabble.end(), dialog.values().begin()));
        QCOMPARE(dialog.values()[16], 8);  // Q
        // bRang gives each letter its rank, A = 1 through Z = 26.
        child<QPushButton>(&dialog, "bRang")->click();
        for (int k = 0; k < 26; ++k) QCOMPARE(dialog.values()[std::size_t(k)], k + 1);
        // bRaz sets all 26 values to zero.
        child<QPushButton>(&dialog, "bRaz")->click();
        for (int v : dialog.values()) QCOMPARE(v, 0);
    }

    // OK takes the new values and a list sorted by value follows them;
    // Cancel keeps the old ones; they are stored on closing.
    void valuesResortResults() {
        // Filled inside the block and read after it, once the main window has been destroyed.
        QStringList byRank;
        {
            // The block bounds the window's life, so the settings it writes on closing can be read
            // after the block.
            qor::FQOR w;
            // Answers each expected modal window, in the order given, with its callback; any other
            // modal window is collected in unexpected().
            ModalWatcher watcher;
            QVERIFY(start(w));
            // Results sorted by value, the order the loop below checks.
            child<QRadioButton>(&w, "rbValeur")->setChecked(true);
            // No dictionary word contains Q, so this search lists all ten words.
            w.selectTag(qor::tagContientPas);
            child<QComboBox>(&w, "cbJeu")->setEditText(QStringLiteral("Q"));  // every word
            QSignalSpy done(&w, &qor::FQOR::searchFinished);
            w.chercher();
            // searchFinished may already have fired before the spy waits, so the count is checked
            // first.
            QVERIFY(done.count() > 0 || done.wait(10000));
            // Sets the rank values, then accepts, so the main window must take them and re-sort
            // the list.
            watcher.expect(QStringLiteral("FAbecedaire"), [](QWidget* d) {
                child<QPushButton>(d, "bRang")->click();
                static_cast<QDialog*>(d)->accept();
            });
            w.valeurLettres();
            // Z at 26 shows the accepted values reached the main window.
            QCOMPARE(w.letterValues()[25], 26);
            byRank = w.resultWords();
            QCOMPARE(byRank.size(), int(kWords.size()));
            // Sorted by value means non-decreasing sums: BAC (6) has to come before ETE (30).
            for (int i = 1; i < byRank.size(); ++i)
                QVERIFY2(rankValue(byRank[i - 1]) <= rankValue(byRank[i]), qPrintable(byRank.join(u(" "))));
            // Zeroing the values and then rejecting has to leave the main window's values
            // unchanged.
            watcher.expect(QStringLiteral("FAbecedaire"), [](QWidget* d) {
                child<QPushButton>(d, "bRaz")->click();
                static_cast<QDialog*>(d)->reject();
            });
            w.valeurLettres();
            QCOMPARE(w.letterValues()[25], 26);
            QVERIFY(watcher.unexpected().isEmpty());
            w.close();
        }
        // Stored when the window closes: the 26 values, each followed by a comma.
        QCOMPARE(TestEnv::get(QStringLiteral("Paramètres/ValeursChoix")),
                 QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,"));
    }

    // ---- phonetic symbols -------------------------------------------------------------------

    void phonemePresets() {
        // The fine set has 39 symbols; a stored set of 38 is taken as the fine set.
        QCOMPARE(qor::fineSet().size(), 39);
        qor::Phoneme shortSet(qor::fineSet().left(38));  // a stored set of 38: the fine one
        QCOMPARE(shortSet.chosenSet(), qor::fineSet());
        // The dialog opens on the set it is given; bMoyen and bFin then switch presets.
        qor::Phoneme dialog(qor::coarseSet());
        QCOMPARE(dialog.chosenSet(), qor::coarseSet());
        child<QPushButton>(&dialog, "bMoyen")->click();
        QCOMPARE(dialog.chosenSet(), qor::mediumSet());
        child<QPushButton>(&dialog, "bFin")->click();
        QCOMPARE(dialog.chosenSet(), qor::fineSet());
        // In the fine set, box 30 holds H.
        QCOMPARE(child<QComboBox>(&dialog, "cbPhoneme30")->currentText(), QStringLiteral("H"));
        // The symbols are spread over three tabs.
        QCOMPARE(child<QTabWidget>(&dialog, "pcPhonemes")->count(), 3);
    }

    void incompletePhonemeSetRefused() {
        struct Case {
            const char* list;
            const char* text;
            int position;
        };
        // list names the box changed, text what is written in it and position the number reported
        // as bad, which matches the box's number; an empty box at either end of the list and an
        // unknown symbol in the middle are all refused.
        const Case cases[] = {{"cbPhoneme1", "", 1}, {"cbPhoneme39", "", 39}, {"cbPhoneme20", "✓", 20}};
        for (const Case& c : cases) {
            qor::Phoneme dialog(qor::fineSet());
            dialog.show();
            child<QComboBox>(&dialog, c.list)->setEditText(u(c.text));
            // Exactly one bad position, the one changed.
            QCOMPARE(dialog.badPositions(), QList<int>{c.position});
            ModalWatcher watcher;
            // The refusal shows this message box, answered with Ok.
            watcher.expectBox(QStringLiteral("msgPhonemeIncomplet"), QMessageBox::Ok);
            // Accepting an incomplete set leaves the dialog open and its result not Accepted.
            dialog.accept();
            QVERIFY2(dialog.isVisible() && dialog.result() != QDialog::Accepted, c.list);
            QCOMPARE(watcher.seen(), QStringList{QStringLiteral("msgPhonemeIncomplet")});
            // The last box text names the bad position as "n° position".
            QVERIFY(watcher.seenTexts().last().contains(QStringLiteral("n° %1").arg(c.position)));
        }
    }

    void phonemeSetStored() {
        {
            qor::FQOR w;
            ModalWatcher watcher;
            QVERIFY(start(w));
            // First showing: box 5 is emptied and the accept is queued, which brings up the
            // refusal box and then the dialog again.
            watcher.expect(QStringLiteral("FPhoneme"), [](QWidget* d) {
                child<QComboBox>(d, "cbPhoneme5")->setEditText(QString());
                // Refused: the box, then the dialog again. Pressed once the
                // watcher is free to answer the box.
                QTimer::singleShot(0, d, [d] { static_cast<QDialog*>(d)->accept(); });
            });
            // The expectations are consumed in order: the refusal box first, then the dialog's
            // second showing.
            watcher.expectBox(QStringLiteral("msgPhonemeIncomplet"), QMessageBox::Ok);
            // Second showing: the coarse preset makes the set complete, so this accept closes the
            // dialog.
            watcher.expect(QStringLiteral("FPhoneme"), [](QWidget* d) {
                child<QPushButton>(d, "bGrossier")->click();
                static_cast<QDialog*>(d)->accept();
            });
            w.symbolesPhonetiques();
            QVERIFY(watcher.unexpected().isEmpty());
            // All three expected windows appeared.
            QVERIFY(!watcher.pending());
            w.close();
        }
        // Read after the window is gone: the coarse set has been stored.
        QCOMPARE(TestEnv::get(QStringLiteral("Paramètres/PhonemesChoix")), qor::coarseSet());
    }

    // Phonetic dictionaries are loaded again with the new symbols: the coarse
    // set writes "è" as "é", so the alphabet loses "è".
    void phonemeSetReloadsPhoneticDictionaries() {
        // Three phonetic entries, each made of three fields split by semicolons.
        QString list =
            env.words(QStringLiteral("phonetique.txt"), {"b\xE8;ab;BAIE", "b\xE9;cd;BEE", "p\xE8r;abc;PERE"});
        // These settings make phonetique.txt the program's only dictionary, opened as a phonetic
        // one.
        TestEnv::set(QStringLiteral("Fichier/isTypeP"), QStringLiteral("1"));
        TestEnv::set(QStringLiteral("Fichier/DicoNbre"), QStringLiteral("1"));
        TestEnv::set(QStringLiteral("Fichier/Dico1"), list);
        qor::FQOR w;
        ModalWatcher watcher;
        QVERIFY(start(w));
        // A nonzero isDicoOK means the dictionary loaded.
        QVERIFY(w.engine()->isDicoOK() != 0);
        // The engine's alphabet is read as Latin-1 text.
        QString before = QString::fromLatin1(w.engine()->GetJeuDeLettres());
        QVERIFY2(before.contains(u("è")) && before.contains(u("é")), qPrintable(before));
        watcher.expect(QStringLiteral("FPhoneme"), [](QWidget* d) {
            child<QPushButton>(d, "bGrossier")->click();
            static_cast<QDialog*>(d)->accept();
        });
        // Choosing the coarse set reloads the dictionary; the alphabet then keeps é and loses è.
        w.symbolesPhonetiques();
        QVERIFY(w.engine()->isDicoOK() != 0);
        QString after = QString::fromLatin1(w.engine()->GetJeuDeLettres());
        QVERIFY2(!after.contains(u("è")) && after.contains(u("é")), qPrintable(after));
        QVERIFY(watcher.unexpected().isEmpty());
    }

    // ---- letter count -----------------------------------------------------------------------

    void letterCount() {
        // A standalone count window, not the one owned by the main window.
        qor::Decompte window;
        // The 26 capitals, with folding on.
        window.setAlphabet(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), true);
        struct Case {
            const char* text;
            // Position 0 holds the joker "?", and A = 1 through Z = 26 follow.
            std::map<int, int> counts;  // position -> count; others 0
        };
        // "abé" folds to A, B and E (5); "cœur-9" gives C, O, E, U and R, so œ counts as O and E,
        // while "-" and "9" are counted nowhere.
        const Case cases[] = {
            {"A?B?", {{0, 2}, {1, 1}, {2, 1}}},
            {"abé", {{1, 1}, {2, 1}, {5, 1}}},  // folded to capitals
            {"cœur-9", {{3, 1}, {15, 1}, {5, 1}, {21, 1}, {18, 1}}},
        };
        for (const Case& c : cases) {
            qor::Decompte::Counts counts = window.count(u(c.text));
            // Every position is checked; any position missing from the map must be zero.
            for (int k = 0; k < qor::Decompte::kPositions; ++k) {
                int expected = c.counts.count(k) ? c.counts.at(k) : 0;
                QVERIFY2(counts[std::size_t(k)] == expected, qPrintable(u("%1 position %2").arg(u(c.text)).arg(k)));
            }
        }
        // Four characters: two jokers, one A, one B.
        qor::Decompte::Counts counts = window.count(QStringLiteral("A?B?"));
        qor::Decompte::Counts remaining{};
        // A remaining count of -1 marks B as short.
        remaining[2] = -1;
        window.display(u("Répartition des %d lettres du jeu de lettres"), counts, remaining);
        window.show();
        // The %d in the title becomes the total count, 4.
        QCOMPARE(window.windowTitle(), u("Répartition des 4 lettres du jeu de lettres"));
        QCOMPARE(window.shownCount(0), 2);
        QCOMPARE(window.letterAt(0), QStringLiteral("?"));
        QCOMPARE(window.letterAt(26), QStringLiteral("Z"));
        // A, present and not short, shows green; B, with remaining -1, shows red; C, absent, is
        // not green.
        QCOMPARE(window.letterColour(1), QColor(0, 255, 0));
        QCOMPARE(window.letterColour(2), QColor(Qt::red));
        QVERIFY(window.letterColour(3) != QColor(0, 255, 0));
        // Only as many letter labels show as the alphabet has letters: 26 here, so label 27 stays
        // hidden.
        QVERIFY(child<QLabel>(&window, "lLettre26")->isVisible());
        QVERIFY(!child<QLabel>(&window, "lLettre27")->isVisible());
        // The window is cut above label 32, so the rows it does not use lie out of view.
        QVERIFY(window.height() < child<QLabel>(&window, "lLettre32")->y());
        QSignalSpy closed(&window, &qor::Decompte::closed);
        window.close();
        // Closing emits closed exactly once.
        QCOMPARE(closed.count(), 1);

        // The alphabet's positions are A = 1, a = 2, e = 3, é = 4.
        qor::Decompte native;
        native.setAlphabet(u("Aaeé"), false);  // a native-case alphabet: no folding
        // "a" goes to 2, "é" to 4 and "A" to 1; "E" is not in this alphabet, so "e" at 3 stays at
        // zero.
        qor::Decompte::Counts n = native.count(u("aéAE"));
        QCOMPARE(n[1], 1);
        QCOMPARE(n[2], 1);
        QCOMPARE(n[4], 1);
        QCOMPARE(n[3], 0);
    }

    void letterCountOnDictionaryAlphabet() {
        qor::FQOR w;
        ModalWatcher watcher;
        QVERIFY(start(w));
        // The main window's own count window takes the dictionary's alphabet and stays above other
        // windows.
        qor::Decompte& window = w.decompte();
        QCOMPARE(window.alphabet(), QString::fromLatin1(w.engine()->GetJeuDeLettres()));
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        // Lower-case input is folded, so the two A of "kayak" land at position 1.
        QCOMPARE(window.count(QStringLiteral("kayak"))[1], 2);  // A is the alphabet's first letter here
    }

    // ---- tips ----------------------------------------------------------------------------------

    void tipsAdvance() {
        // The next tip to show is number 9.
        TestEnv::set(QStringLiteral("Dernier/LastAstuce"), QStringLiteral("9"));
        QStringList shown;
        {
            qor::FQOR w;
            ModalWatcher watcher;
            QVERIFY(start(w));
            // Each opening shows the next tip: 9, then 10, then 0, which also shows that the tips
            // wrap after tip 10.
            for (int i = 0; i < 3; ++i) {
                watcher.expect(QStringLiteral("FAstuce"), [&shown](QWidget* d) {
                    shown << child<QPlainTextEdit>(d, "mAstuce")->toPlainText();
                    static_cast<QDialog*>(d)->accept();
                });
                w.conseils();
            }
            watcher.expect(QStringLiteral("FAstuce"), [&shown](QWidget* d) {
                // The fourth opening would show tip 1; the next button moves on to tip 2.
                child<QPushButton>(d, "bNextAstuce")->click();
                shown << child<QPlainTextEdit>(d, "mAstuce")->toPlainText();
                QVERIFY(child<QCheckBox>(d, "cbAstuce")->isChecked());  // tips are off in this test
                // The click toggles the box; the afficheAstuce setting checked at the end of this
                // test reads 1.
                child<QCheckBox>(d, "cbAstuce")->click();
                static_cast<QDialog*>(d)->accept();
            });
            w.conseils();
            QVERIFY(watcher.unexpected().isEmpty());
            w.close();
        }
        QCOMPARE(shown,
                 QStringList({qor::Astuce::tip(9), qor::Astuce::tip(10), qor::Astuce::tip(0), qor::Astuce::tip(2)}));
        QCOMPARE(TestEnv::get(QStringLiteral("Dernier/LastAstuce")), QStringLiteral("14"));
        QCOMPARE(TestEnv::get(QStringLiteral("Paramètres/afficheAstuce")), QStringLiteral("1"));
    }

    void tipAndSplashAtStart() {
        // Both the tip and the splash are switched on at start.
        TestEnv::set(QStringLiteral("Paramètres/afficheAstuce"), QStringLiteral("1"));
        TestEnv::set(QStringLiteral("Paramètres/afficheImage"), QStringLiteral("1"));
        qor::FQOR w;
        ModalWatcher watcher;
        bool splashSeen = false;
        watcher.expect(QStringLiteral("FAstuce"), [&splashSeen](QWidget* d) {
            // The splash has to be up already while the tip dialog is open.
            splashSeen = topLevel("FSplash") != nullptr;
            static_cast<QDialog*>(d)->accept();
        });
        QVERIFY(start(w));
        QVERIFY(splashSeen);
        // Nothing closes the splash here; it has to go within five seconds on its own.
        QVERIFY(QTest::qWaitFor([] { return topLevel("FSplash") == nullptr; }, 5000));  // gone by itself
        QVERIFY(watcher.unexpected().isEmpty());
    }

    // ---- about box -----------------------------------------------------------------------------

    void aboutGestures() {
        qor::FQOR w;
        ModalWatcher watcher;
        QVERIFY(start(w));
        struct Case {
            const char* name;
            std::vector<Qt::Key> keys;
            const char* target;
            // target is the label clicked while the keys are held.
            const char* expect;  // "splash", "image", "captions", "capacity" or "" (nothing)
        };
        const Case cases[] = {
            {"splash", {qor::Apropos::kSplashKeys.first, qor::Apropos::kSplashKeys.second}, "lInspiration", "splash"},
            {"image", {qor::Apropos::kImageKeys.first, qor::Apropos::kImageKeys.second}, "lTranspiration", "image"},
            {"captions", {qor::Apropos::kCaptionsKeys.first, qor::Apropos::kCaptionsKeys.second}, "imgQOR", "captions"},
            {"capacity", {qor::Apropos::kCapacityKeys.first, qor::Apropos::kCapacityKeys.second}, "imgQOR", "capacity"},
            {"one key", {qor::Apropos::kSplashKeys.first}, "lInspiration", ""},
            {"pair on the wrong label",
             {qor::Apropos::kSplashKeys.first, qor::Apropos::kSplashKeys.second},
             "lTranspiration",
             ""},
            {"no key", {}, "imgQOR", ""},
        };
        for (const Case& c : cases) {
            // A fresh about box per case, so no earlier gesture's effect remains.
            qor::Apropos box(w.engine(), 2000, &w);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QSignalSpy captions(&box, &qor::Apropos::captionsListed);
            bool splash = false;
            // The splash is expected only in its own case; in any other case it would be reported
            // by unexpected().
            if (QString::fromLatin1(c.expect) == QStringLiteral("splash"))
                watcher.expect(QStringLiteral("FSplash"), [&splash](QWidget* s) {
                    splash = true;
                    static_cast<QDialog*>(s)->accept();
                });
            // Keys pressed, the label clicked, then the keys released: a gesture counts only with
            // both keys down on the right label.
            for (Qt::Key k : c.keys) QTest::keyPress(&box, k);
            QTest::mouseClick(child<QLabel>(&box, c.target), Qt::LeftButton);
            for (Qt::Key k : c.keys) QTest::keyRelease(&box, k);
            QString e = QString::fromLatin1(c.expect);
            // Each effect must occur exactly when its case expects it, so the cases with a single
            // key, the wrong label or no key may trigger none.
            QVERIFY2(splash == (e == QStringLiteral("splash")), c.name);
            QVERIFY2((topLevel("FCplusplus") != nullptr) == (e == QStringLiteral("image")), c.name);
            QVERIFY2((captions.count() == 1) == (e == QStringLiteral("captions")), c.name);
            QVERIFY2((box.capacity() == qor::Apropos::kLargeCapacity) == (e == QStringLiteral("capacity")), c.name);
            if (e == QStringLiteral("captions")) {
                // The captions come as "Form.object : text" lines.
                QStringList lines = captions.first().first().toStringList();
                QVERIFY(lines.contains(QStringLiteral("FQOR.bChercher : OK")));
                QVERIFY(lines.contains(u("FApropos.lInspiration : Inspiration : ")));
            }
            if (e == QStringLiteral("capacity"))
                QCOMPARE(child<QLabel>(&box, "lTitre")->text(), u("Taille de sélection 1000000"));
            // The image window is closed and waited out, so the next case starts without it.
            if (QWidget* image = topLevel("FCplusplus")) image->close();
            QVERIFY(QTest::qWaitFor([] { return topLevel("FCplusplus") == nullptr; }, 3000));
        }
        QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(watcher.unexpected().join(u(","))));
    }

    void aboutFromTheMenu() {
        qor::FQOR w;
        ModalWatcher watcher;
        QVERIFY(start(w));
        QString version, memory;
        // The version and memory labels are read first; then the captions gesture and the capacity
        // gesture are made, the second without releasing its keys before the accept.
        watcher.expect(QStringLiteral("FApropos"), [&](QWidget* d) {
            version = child<QLabel>(d, "lVersionZAV")->text();
            memory = child<QLabel>(d, "lMemory")->text();
            QTest::keyPress(d, qor::Apropos::kCaptionsKeys.first);
            QTest::keyPress(d, qor::Apropos::kCaptionsKeys.second);
            QTest::mouseClick(child<QLabel>(d, "imgQOR"), Qt::LeftButton);
            QTest::keyRelease(d, qor::Apropos::kCaptionsKeys.first);
            QTest::keyRelease(d, qor::Apropos::kCaptionsKeys.second);
            QTest::keyPress(d, qor::Apropos::kCapacityKeys.first);
            QTest::keyPress(d, qor::Apropos::kCapacityKeys.second);
            QTest::mouseClick(child<QLabel>(d, "imgQOR"), Qt::LeftButton);
            static_cast<QDialog*>(d)->accept();
        });
        // The about box opens from its menu action, not by a direct call.
        w.findChild<QAction*>(QStringLiteral("menuApropos"))->trigger();
        QVERIFY(!watcher.pending());
        QVERIFY2(version.startsWith(QStringLiteral("ZAV ")) && version.contains(u(" avec ")), qPrintable(version));
        // Total and free memory in MB, numbers made of digits, spaces, dots and commas.
        QVERIFY2(
            QRegularExpression(u("^[0-9][0-9 ., ]* MB Total,  [0-9][0-9 ., ]* MB Libre\\.$")).match(memory).hasMatch(),
            qPrintable(memory));
        // Listed captions end up among the main window's result words, this menu entry included.
        QVERIFY(w.resultWords().contains(QStringLiteral("FQOR.menuApropos : &A propos...")));
        // The large capacity chosen in the box carries over to the main window.
        QCOMPARE(w.capacite(), qor::Apropos::kLargeCapacity);
        QVERIFY(watcher.unexpected().isEmpty());
    }

    // ---- version page --------------------------------------------------------------------------

    void versionText() {
        struct Case {
            const char* page;
            const char* text;
        };
        // An empty page gives an empty text, a page without a marker or with an unclosed bracket
        // gives the access error, and of two markers the first wins, a stray "]" before it making
        // no difference.
        const Case cases[] = {
            {"", ""},
            {"<html>nothing here</html>", "Erreur d'accès"},
            {"<p>qorVersion=[QOR 5.7.3.0]</p>", "QOR 5.7.3.0"},
            {"qorVersion=[QOR 5.7.3.0", "Erreur d'accès"},
            {"a ] qorVersion=[QOR 6.0.0.0] b qorVersion=[QOR 7]", "QOR 6.0.0.0"},
        };
        for (const Case& c : cases) QCOMPARE(qor::extractVersion(QByteArray(c.page)), u(c.text));

        struct Compare {
            const char* remote;
            const char* own;
            bool differs;
        };
        const Compare compares[] = {
            {"QOR 5.7.2.34", "QOR 5.7.2.34", false},
            {"QOR 5.7.2.99", "QOR 5.7.2.34", false},  // the build number is not compared
            {"QOR 5.7.3.0", "QOR 5.7.2.34", true},
            {"QOR 5.8", "QOR 5.7.2.34", true},
            {"QOR 5.7", "QOR 5.7.2.34", false},  // up to the shorter text
            {"QOR 4.9.9.9", "QOR 5.7.2.34", true},
        };
        for (const Compare& c : compares) QVERIFY2(qor::versionDiffers(u(c.remote), u(c.own)) == c.differs, c.remote);
        // Neither the access error text nor an empty text announces a new version; a higher one
        // does.
        QVERIFY(!qor::announcesNewVersion(qor::accessErrorText(), qor::ownVersionText()));
        QVERIFY(!qor::announcesNewVersion(QString(), qor::ownVersionText()));
        QVERIFY(qor::announcesNewVersion(QStringLiteral("QOR 9.0.0.0"), qor::ownVersionText()));
    }

    void versionQueriedFromAbout() {
        qor::FQOR w;
        ModalWatcher watcher;
        QVERIFY(start(w));
        struct Case {
            QByteArray page;  // empty: no page at all
            const char* box;  // expected box, or "" for none
            const char* caption;
        };
        // A page announcing the program's own version, so no box is expected.
        QByteArray own = "qorVersion=[" + qor::ownVersionText().toUtf8() + "]";
        const Case cases[] = {
            {"qorVersion=[QOR 9.1.0.0]", "msgVersionAncienne", "Dernière version = QOR 9.1.0.0"},
            {own, "", ""},
            {"", "msgEchecConnexion", "Quelle est la dernière version?"},
        };
        for (const Case& c : cases) {
            // absente.html is never written, so the query fails and the connection failure box
            // follows.
            if (c.page.isEmpty())
                qputenv("QOR_URL_VERSION",
                        QUrl::fromLocalFile(env.path(QStringLiteral("absente.html"))).toString().toUtf8());
            else
                versionPage(c.page);
            qor::Apropos box(w.engine(), 2000, &w);
            box.show();
            QString title;
            // Only cases naming a box expect one.
            if (*c.box != 0)
                watcher.expect(QString::fromLatin1(c.box), [&title](QWidget* m) {
                    title = m->windowTitle();
                    static_cast<QMessageBox*>(m)->accept();
                });
            auto* button = child<QPushButton>(&box, "bQueryVersion");
            button->click();
            // The button stays disabled while the query runs; the short wait that follows leaves
            // time for a box to appear.
            QVERIFY(QTest::qWaitFor([button] { return button->isEnabled(); }, 5000));
            QTest::qWait(200);
            QVERIFY2(!watcher.pending(), c.page.constData());
            // After the query, the button's caption shows the result.
            if (*c.caption != 0) QCOMPARE(button->text(), u(c.caption));
            // The old-version box is titled with the same text as the button.
            if (QString::fromLatin1(c.box) == QStringLiteral("msgVersionAncienne")) QCOMPARE(title, u(c.caption));
        }
        QVERIFY(watcher.unexpected().isEmpty());
    }

    void newVersionAtStart() {
        struct Case {
            QByteArray page;
            bool shown;
        };
        const Case cases[] = {{"qorVersion=[QOR 9.1.0.0]", true}, {"<html>portail</html>", false}};
        for (const Case& c : cases) {
            // Called by hand so each case starts from empty settings.
            init();
            TestEnv::set(QStringLiteral("Paramètres/checkUpdates"), QStringLiteral("1"));
            versionPage(c.page);
            qor::FQOR w;
            ModalWatcher watcher;
            QVERIFY(start(w));
            auto* item = w.findChild<QAction*>(QStringLiteral("MenuNouvelleVersion"));
            // The check at start runs on its own; the wait gives it time to finish.
            QTest::qWait(500);
            // The menu item shows only when the page announces a newer version.
            QVERIFY2(item->isVisible() == c.shown, c.page.constData());
        }
    }

    void makerPages() {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        qor::NouvelleVersion window;
        for (const char* name : {"bSondage", "bContact", "bTelecharger", "bAccueil", "bTwitter"})
            child<QPushButton>(&window, name)->click();
        // Unset before the checks, so a failing check cannot leave the handler registered.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        // One URL for each of the five buttons, all https.
        QCOMPARE(catcher.urls.size(), 5);
        for (const QUrl& url : catcher.urls) QCOMPARE(url.scheme(), QStringLiteral("https"));
        // The third button, bTelecharger, opens the download page.
        QCOMPARE(catcher.urls[2], qor::webAddress(qor::WebPage::telechargement));
        // openWebPage refuses a file URL and returns false.
        QVERIFY(!qor::openWebPage(QUrl(QStringLiteral("file:///etc/passwd"))));
    }
};

// Creates the application and runs the slots; the moc include is needed because the Q_OBJECT
// classes sit in this file.
QTEST_MAIN(DialogsTest)
#include "qor_dialogs_test.moc"
