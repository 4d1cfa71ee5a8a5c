// Screenshots of the dictionary tools and the tab helpers for a person to look
// at: each step of the new-dictionary wizard, the comparison and extraction
// tabs, the Anagramme tab with its letter count window, the Palindrome tab
// after a drop and a search, and the Boggle grid. PNG files go to
// QOR_SCREENSHOTS (or the working folder); under xvfb-run the whole screen too.
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "decompte.h"
#include "outils.h"
#include "qor_test_support.h"
#include "results_pane.h"

using namespace qortest;

// One main window w is shared by every slot, built in initTestCase and destroyed in
// cleanupTestCase; slots run in declared order, and comparison reads nouveau.txt, which wizard
// writes.
class OutilsScreenshots : public QObject {
    Q_OBJECT
    TestEnv env;
    // Folder that every PNG is written to.
    QString out = screenshotFolder();
    std::unique_ptr<qor::FQOR> w;

    // Waits 150 ms so the widget is painted before capture; a failed QVERIFY returns from save
    // only and marks the slot failed, while the caller carries on.
    void save(QWidget* widget, const QString& name) {
        QTest::qWait(150);
        QVERIFY(saveScreenshot(widget, out, name));
    }

    // Hides qortest::child inside this class and stops the whole run with qFatal when a control is
    // missing, since later screenshots would make no sense without it.
    template <class W>
    W* child(QWidget* root, const char* name) {
        W* found = root->findChild<W*>(QString::fromLatin1(name));
        if (found == nullptr) qFatal("missing control %s", name);
        return found;
    }

    // Sends a drag enter and then a drop at the widget centre, carrying both plain text and the
    // qor::kWordsMime format; sendEvent is synchronous, so data on the stack outlives both events.
    void dropWords(QWidget* target, const QString& words) {
        QMimeData data;
        data.setText(words);
        data.setData(QString::fromLatin1(qor::kWordsMime), words.toUtf8());
        QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }

    // The spy is created before chercher, so an emission made during the call is counted;
    // otherwise it waits up to 20 seconds.
    void search() {
        QSignalSpy done(w.get(), &qor::FQOR::searchFinished);
        w->chercher();
        QVERIFY(done.count() > 0 || done.wait(20000));
    }

private slots:
    void initTestCase() {
        TestEnv::clearSettings();
        TestEnv::quietStart();
        TestEnv::set(QStringLiteral("Paramètres/InterfaceSimple"), QStringLiteral("0"));
        // Uses francais.qor when it exists, otherwise a small word list holding the words the
        // palindrome and anagram searches use.
        QString qor = QStringLiteral(ZAV_DATA_DIR "/francais.qor");
        QString dico = QFile::exists(qor)
                           ? qor
                           : env.words(QStringLiteral("mots.txt"), {"ESOPE", "RESTE", "REST", "RESTER", "RESTES", "SE",
                                                                    "REPOSE", "RATEAU", "TOUR", "CHAT", "TE", "ETE"});
        qputenv("QOR_DICO_DEFAUT", dico.toUtf8());
        QFile list(env.path(QStringLiteral("liste.txt")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        // Accents, a hyphen, an apostrophe, a digit, a repeated chien and the Œ ligature give the
        // wizard's anomaly and duplicate steps something to show.
        list.write(QString::fromUtf8("été\nporte-clé\naujourd'hui\nmot2\nchien\nchat\nchien\nŒuvre\n").toUtf8());
        list.close();
        w = std::make_unique<qor::FQOR>();
        QVERIFY(start(*w));
    }

    void cleanupTestCase() {
        w->close();
        w.reset();
    }

    // ed4DicTxt is enabled before its text is set, and the msgDicoCree box raised by
    // creerDictionnaire is answered with Ok by the watcher.
    void wizard() {
        qor::Outils d(w->engine(), qor::Outils::pageNouveauDico, nullptr, w.get());
        d.show();
        d.lireEntrees({env.path(QStringLiteral("liste.txt"))});
        save(&d, QStringLiteral("outils-1-entree"));
        child<QToolButton>(&d, "sbNextStep")->click();
        child<QToolButton>(&d, "sb2NextCar")->click();
        child<QRadioButton>(&d, "rb2SupprMot")->click();
        save(&d, QStringLiteral("outils-2-anomalies"));
        child<QToolButton>(&d, "sbNextStep")->click();
        save(&d, QStringLiteral("outils-3-doublons"));
        child<QToolButton>(&d, "sbNextStep")->click();
        child<QLineEdit>(&d, "ed4DicTxt")->setEnabled(true);
        child<QLineEdit>(&d, "ed4DicTxt")->setText(env.path(QStringLiteral("nouveau.txt")));
        ModalWatcher watcher;
        watcher.expectBox(QStringLiteral("msgDicoCree"), QMessageBox::Ok);
        d.creerDictionnaire();
        save(&d, QStringLiteral("outils-4-dictionnaire"));
    }

    // Compares liste.txt with nouveau.txt from wizard and writes to seul1.txt and commun.txt, then
    // switches to the Decoupage page for a second shot.
    void comparison() {
        qor::Outils d(w->engine(), qor::Outils::pageCompareTxt, nullptr, w.get());
        d.show();
        child<QLineEdit>(&d, "edFicTxt3")->setText(env.path(QStringLiteral("liste.txt")));
        child<QLineEdit>(&d, "edFicTxt4")->setText(env.path(QStringLiteral("nouveau.txt")));
        child<QLineEdit>(&d, "edFicTxt5")->setText(env.path(QStringLiteral("seul1.txt")));
        child<QLineEdit>(&d, "edFicTxt7")->setText(env.path(QStringLiteral("commun.txt")));
        d.comparer();
        save(&d, QStringLiteral("outils-5-comparaison"));
        child<QTabWidget>(&d, "pcOutils")->setCurrentIndex(qor::Outils::pageDecoupage);
        save(&d, QStringLiteral("outils-6-decoupage"));
    }

    // sbJeu opens a Decompte window as a child of w, which findChild then locates and closes after
    // it is saved.
    void anagramme() {
        w->selectTag(qor::tagAnagramme);
        child<QPlainTextEdit>(w.get(), "mAna")->setPlainText(QStringLiteral("RATEAU??"));
        child<QPlainTextEdit>(w.get(), "mMotsChoisis")->setPlainText(QStringLiteral("TOUR"));
        child<QToolButton>(w.get(), "sbJeu")->click();
        auto* window = w->findChild<qor::Decompte*>();
        save(w.get(), QStringLiteral("aide-1-anagramme"));
        save(window, QStringLiteral("aide-2-decompte"));
        window->close();
    }

    // The drop targets the viewport of mDebut because QPlainTextEdit receives drag and drop events
    // there; a second search follows the drop before the second tab is shown.
    void palindrome() {
        w->selectTag(qor::tagPalindrome);
        child<QPlainTextEdit>(w.get(), "mFin")->setPlainText(QStringLiteral("* SE REPOSE"));
        child<QPlainTextEdit>(w.get(), "mDebut")->setPlainText(QStringLiteral("ESOPE RES*"));
        search();
        save(w.get(), QStringLiteral("aide-3-palindrome"));
        dropWords(child<QPlainTextEdit>(w.get(), "mDebut")->viewport(), QStringLiteral("RESTE"));
        search();
        child<QTabWidget>(w.get(), "pcPalindrome")->setCurrentIndex(1);
        save(w.get(), QStringLiteral("aide-4-palindrome-fin"));
    }

    // Sets a 5 by 3 grid and types ABCDEFG as the game letters before the capture.
    void boggle() {
        w->selectTag(qor::tagBoogle);
        child<QSpinBox>(w.get(), "cseGridH")->setValue(5);
        child<QSpinBox>(w.get(), "cseGridV")->setValue(3);
        child<QComboBox>(w.get(), "cbJeu")->setEditText(QStringLiteral("ABCDEFG"));
        save(w.get(), QStringLiteral("aide-5-boggle"));
    }
};

// QTEST_MAIN runs the slots in declaration order, which wizard and comparison depend on.
QTEST_MAIN(OutilsScreenshots)
#include "qor_outils_screenshots.moc"
