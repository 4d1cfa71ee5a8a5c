// Screenshots of the desktop program's main scenes for a person to look at:
// both interfaces, every tab after a search, two dictionary colours, the
// Boggle path, the dictionary choice, and the script tab after a run with its
// input window. PNG files go to QOR_SCREENSHOTS (or
// the working folder); under xvfb-run the whole screen is saved too.
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "qor_test_support.h"

using namespace qortest;

class Screenshots : public QObject {
    Q_OBJECT
    TestEnv env;
    QString out = screenshotFolder();

    // Waits 150 ms before the capture so queued paint and layout events are handled first; saveNow
    // skips this wait.
    void save(QWidget* w, const QString& name) {
        QTest::qWait(150);
        saveNow(w, name);
    }

    // Without waiting: a modal window the watcher would otherwise take again.
    void saveNow(QWidget* w, const QString& name) { QVERIFY(saveScreenshot(w, out, name)); }

    // Looks up a descendant by object name; when none exists it logs the name and returns null,
    // and the callers here use the pointer without a check.
    template <class W>
    W* child(QWidget* root, const char* name) {
        W* w = root->findChild<W*>(QString::fromLatin1(name));
        if (w == nullptr) qWarning("missing %s", name);
        return w;
    }

    // Selects the tab, types into the cbJeu combo unless letters is null, starts the search and
    // waits up to 20 s. A null QString() leaves cbJeu as it is, for tabs whose input sits in
    // another field. The spy exists before chercher(), so a searchFinished emitted during the call
    // is already counted and the wait is skipped.
    void search(qor::FQOR& w, int tag, const QString& letters) {
        w.selectTag(tag);
        if (!letters.isNull()) child<QComboBox>(&w, "cbJeu")->setEditText(letters);
        QSignalSpy done(&w, &qor::FQOR::searchFinished);
        w.chercher();
        QVERIFY(done.count() > 0 || done.wait(20000));
    }

    // Fallback dictionary for when francais.qor is absent; it holds the words the scenes below use
    // as inputs, such as CASSE, AS, MARE and MORT.
    std::vector<std::string> list() {
        return {"AIMER", "AMER", "ARME",  "CHAT", "CHATS", "CHIEN",  "CHIENS", "CHINE", "CHOSE", "LOUP",
                "LOUPE", "MARE", "MARI",  "MIRE", "NICHE", "NICHES", "PALE",   "POULE", "RAME",  "RIME",
                "SAC",   "CASE", "CASSE", "AS",   "ROSE",  "ROSES",  "SOIE",   "TRIE",  "RIRE",  "CRI",
                "MARS",  "MORS", "MORT",  "SEL",  "LIT",   "PAIN",   "PINE",   "TARE",  "RATE",  "ETRE"};
    }

private slots:
    // Runs once, before every other slot. Setting QOR_DICO_DEFAUT here makes each window created
    // later load the same default dictionary.
    void initTestCase() {
        TestEnv::clearSettings();
        TestEnv::quietStart();
        QString qor = QStringLiteral(ZAV_DATA_DIR "/francais.qor");
        QString dico = QFile::exists(qor) ? qor : env.words(QStringLiteral("mots.txt"), list());
        qputenv("QOR_DICO_DEFAUT", dico.toUtf8());
    }

    void beginner() {
        qor::FQOR w;
        // The watcher answers the modal windows it is told to expect; anything else ends up in
        // unexpected(), which each scene checks at its end.
        ModalWatcher watcher;
        QVERIFY(start(w));
        // The empty window is saved first, then the same window after an Inclus search.
        save(&w, QStringLiteral("01-debutant-vide"));
        search(w, qor::tagInclus, QStringLiteral("CHIENS"));
        save(&w, QStringLiteral("02-debutant-inclus"));
        QVERIFY(watcher.unexpected().isEmpty());
    }

    void expertTabs() {
        // Stored before the window exists, so the window reads it when it starts and opens in the
        // expert interface.
        TestEnv::set(QStringLiteral("Paramètres/InterfaceSimple"), QStringLiteral("0"));
        qor::FQOR w;
        ModalWatcher watcher;
        QVERIFY(start(w));
        search(w, qor::tagInclus, QStringLiteral("CHIENS"));
        save(&w, QStringLiteral("10-inclus"));
        // Two mask searches run in a row; only the state after the second one, CH*, is saved.
        search(w, qor::tagMasque, QStringLiteral("?1A?1E"));
        search(w, qor::tagMasque, QStringLiteral("CH*"));
        save(&w, QStringLiteral("11-masque"));
        search(w, qor::tagContient, QStringLiteral("CHT"));
        save(&w, QStringLiteral("12-contient"));
        search(w, qor::tagContientPas, QStringLiteral("AEIOU"));
        save(&w, QStringLiteral("13-contient-pas"));
        // The filter rows are filled in before search(), because search() only types into cbJeu;
        // edLogique combines filters 1 and 2.
        w.selectTag(qor::tagExpert);
        child<QComboBox>(&w, "cbFiltre1")->setCurrentIndex(1);
        child<QComboBox>(&w, "cbFiltre2")->setCurrentIndex(4);
        child<QLineEdit>(&w, "edFiltre2")->setText(QStringLiteral("*E"));
        child<QLineEdit>(&w, "edLogique")->setText(QStringLiteral("1 et 2"));
        search(w, qor::tagExpert, QStringLiteral("CHIENSRATE"));
        save(&w, QStringLiteral("14-expert"));
        w.selectTag(qor::tagAnagramme);
        // The anagram letters go into mAna, so search() receives a null string and leaves cbJeu
        // alone.
        child<QPlainTextEdit>(&w, "mAna")->setPlainText(QStringLiteral("CHIENLOUP"));
        search(w, qor::tagAnagramme, QString());
        save(&w, QStringLiteral("15-anagramme"));
        w.selectTag(qor::tagEscalettre);
        // The target word goes into edLogoCible and the start word AS goes through cbJeu.
        child<QLineEdit>(&w, "edLogoCible")->setText(QStringLiteral("CASSE"));
        search(w, qor::tagEscalettre, QStringLiteral("AS"));
        save(&w, QStringLiteral("16-escalettre"));
        w.selectTag(qor::tagDoublets);
        child<QLineEdit>(&w, "edCible")->setText(QStringLiteral("MORT"));
        search(w, qor::tagDoublets, QStringLiteral("MARE"));
        save(&w, QStringLiteral("17-doublets"));
        // The palindrome search needs no input, so no letters are passed.
        search(w, qor::tagPalindrome, QString());
        save(&w, QStringLiteral("18-palindrome"));
        w.selectTag(qor::tagLexique);
        child<QPlainTextEdit>(&w, "mLexique")->setPlainText(QStringLiteral("CH AT IEN S LOU PE"));
        search(w, qor::tagLexique, QString());
        save(&w, QStringLiteral("19-lexique"));
        w.selectTag(qor::tagPuzzle);
        child<QPlainTextEdit>(&w, "mPuzzle")->setPlainText(QStringLiteral("CH IEN LO UP"));
        search(w, qor::tagPuzzle, QString());
        save(&w, QStringLiteral("20-puzzle"));
        // The Boggle search takes its 16 letters through cbJeu.
        search(w, qor::tagBoogle, QStringLiteral("CHATSIENLOUPMARE"));
        save(&w, QStringLiteral("21-boggle"));
        // A cursor made from the last block of reMots starts at that block's beginning;
        // WordUnderCursor widens it to the word there. That word becomes reMots's selection before
        // afficherCheminBoogle() is called.
        auto* pane = child<QTextEdit>(&w, "reMots");
        QTextCursor c(pane->document()->findBlockByNumber(pane->document()->blockCount() - 1));
        c.select(QTextCursor::WordUnderCursor);
        pane->setTextCursor(c);
        w.afficherCheminBoogle();
        save(&w, QStringLiteral("22-boggle-chemin"));
        w.selectTag(qor::tagZAV);
        save(&w, QStringLiteral("23-zav"));
        // On failure, the message lists the names of the unexpected windows, separated by commas.
        QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(watcher.unexpected().join(QLatin1Char(','))));
    }

    // Two dictionaries of four words each, written before the window starts, each with its own
    // colour, and colorerMots on.
    void twoColours() {
        QString a = env.words(QStringLiteral("a.txt"), {"CHAT", "CHIEN", "LOUP", "NICHE"});
        QString b = env.words(QStringLiteral("b.txt"), {"CHINE", "CHIENS", "NICHES", "POULE"});
        TestEnv::set(QStringLiteral("Paramètres/colorerMots"), QStringLiteral("1"));
        TestEnv::set(QStringLiteral("Fichier/DicoNbre"), QStringLiteral("2"));
        TestEnv::set(QStringLiteral("Fichier/Dico1"), a);
        TestEnv::set(QStringLiteral("Fichier/Dico2"), b);
        // QString::number writes the colours in decimal: 0x0000C0 is stored as 192 and 0xC06000 as
        // 12607488.
        TestEnv::set(QStringLiteral("Fichier/Couleur1"), QString::number(0x0000C0));
        TestEnv::set(QStringLiteral("Fichier/Couleur2"), QString::number(0xC06000));
        qor::FQOR w;
        ModalWatcher watcher;
        QVERIFY(start(w));
        // These are widget states, not settings, so they are set after start().
        child<QRadioButton>(&w, "rbEntre")->setChecked(true);
        child<QSpinBox>(&w, "cseLgMinInc")->setValue(3);
        search(w, qor::tagInclus, QStringLiteral("CHIENS??"));
        save(&w, QStringLiteral("30-deux-couleurs"));
    }

    // The script tab after a run that asked a question (the input window is
    // saved too) and wrote selections and log lines.
    void scriptTab() {
        TestEnv::set(QStringLiteral("Paramètres/InterfaceSimple"), QStringLiteral("0"));
        // 12 is the script tab's index, the same value the script test keeps in kScriptPage.
        TestEnv::set(QStringLiteral("Dernier/Onglet"), QStringLiteral("12"));
        qor::FQOR w;
        ModalWatcher watcher;
        QVERIFY(start(w));
        // The script asks one question, shows a message, selects four words in a loop and writes a
        // trace line.
        child<QPlainTextEdit>(&w, "mZAV")
            ->setPlainText(QStringLiteral("// Quelques mots choisis, et un bonjour\n"
                                          "nom = Saisie(\"Votre prénom ?\")\n"
                                          "Message(\"Bonjour %s\", nom)\n"
                                          "mots = {\"CHAT\", \"CHIEN\", \"LOUP\", \"NICHE\"}\n"
                                          "n = 0\n"
                                          "lireliste (mots; m)\n"
                                          "  Selection(m)\n"
                                          "  n++\n"
                                          "finlireliste\n"
                                          "Message(\"%d mots choisis\", n)\n"
                                          "Tracemessage(\"fin du script, n = %d\", n)"));
        // Registered before chercher() because the prompt is modal. The answer is posted with a
        // zero timer owned by the dialog, so it runs inside the prompt's own event loop once the
        // dialog is shown. repaint() paints the typed text before the immediate capture, and bYes
        // then closes the prompt so the script goes on.
        watcher.expect(QStringLiteral("FPrompt"), [this](QWidget* d) {
            QTimer::singleShot(0, d, [this, d] {
                d->findChild<QLineEdit*>(QStringLiteral("edInput"))->setText(QStringLiteral("Camille"));
                d->repaint();
                saveNow(d, QStringLiteral("51-saisie"));
                d->findChild<QPushButton*>(QStringLiteral("bYes"))->click();
            });
        });
        // The spy is created before chercher() so a finish signalled during the call still counts.
        QSignalSpy done(&w, &qor::FQOR::searchFinished);
        w.chercher();
        QVERIFY(done.count() > 0 || done.wait(20000));
        save(&w, QStringLiteral("50-script"));
        QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(watcher.unexpected().join(QLatin1Char(','))));
        // The edited script makes close() ask about saving; answering No lets the window close.
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
        w.close();
    }

    void dictionaryChoice() {
        qor::FQOR w;
        ModalWatcher watcher;
        QVERIFY(start(w));
        // Registered before choisirDictionnaires(), which shows the dialog modally. The answer
        // resizes the dialog for a fixed-size image, saves it and rejects it, which returns
        // control to the test.
        watcher.expect(QStringLiteral("FChoixDico"), [this](QWidget* d) {
            d->resize(860, 460);
            save(d, QStringLiteral("40-choix-dico"));
            static_cast<QDialog*>(d)->reject();
        });
        w.choisirDictionnaires(false);
        QVERIFY(watcher.unexpected().isEmpty());
    }
};

// QTEST_MAIN builds the application and runs the private slots in the order they are declared; the
// moc include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(Screenshots)
#include "qor_screenshots.moc"
