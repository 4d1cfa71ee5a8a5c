// The dictionary tools dialog driven as a puzzle maker drives it: the
// new-dictionary wizard from word lists to a dictionary file the engine loads
// (invalid characters and their actions, duplicates, the reference
// dictionary, the compressed file), the comparison's three outputs, and the
// extraction scripts opened in the script editor.
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>

#include "choix_dico.h"
#include "outils.h"
#include "qor_test_support.h"

using namespace qortest;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The lines a file should hold, CP1252 with CR LF.
QByteArray crlf(const std::vector<const char*>& lines) {
    QByteArray out;
    for (const char* l : lines) out += QString::fromUtf8(l).toLatin1() + "\r\n";
    return out;
}

// Answers the file dialog of a "..." button with this name.
void answerFileDialog(ModalWatcher& watcher, const QString& path) {
    watcher.expect(QStringLiteral("OpenDialogTxt"), [path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

}  // namespace

class OutilsTest : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<qor::FQOR> w;

    std::unique_ptr<qor::Outils> dialog(qor::Outils::Page page) {
        auto d = std::make_unique<qor::Outils>(w->engine(), page, nullptr, w.get());
        d->show();
        return d;
    }

private slots:
    void initTestCase() {
        TestEnv::clearSettings();
        TestEnv::quietStart();
        TestEnv::set(QStringLiteral("Paramètres/InterfaceSimple"), QStringLiteral("0"));
        qputenv("QOR_DICO_DEFAUT", env.words(QStringLiteral("mots.txt"), {"CHAT", "CHIEN", "LOUP"}).toUtf8());
        // A list typed on Linux (UTF-8) and one from the original platform (CP1252).
        writeBytes(env.path(QStringLiteral("liste1.txt")),
                   QString::fromUtf8("été\nETE\nporte-clé\naujourd'hui\nmot2\nchien\n\nchat\n").toUtf8());
        writeBytes(env.path(QStringLiteral("liste2.txt")), QByteArray("CHIEN\r\nLOUP\r\nz\xE8"
                                                                      "bre\r\n"));
        writeBytes(env.path(QStringLiteral("oeuvres.txt")), QString::fromUtf8("été\nœuf\nbœuf\n").toUtf8());
        env.words(QStringLiteral("reference.txt"), {"CHAT", "ZZZ"});
        w = std::make_unique<qor::FQOR>();
        QVERIFY(start(*w));
    }

    void cleanupTestCase() {
        ModalWatcher watcher;  // the extracted script is in no file
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
        w->close();
        w.reset();
    }

    // The steps follow what was read: nothing before words, the anomalies
    // step only when some character is invalid.
    void wizardSteps() {
        auto d = dialog(qor::Outils::pageNouveauDico);
        auto* steps = child<QTabWidget>(d.get(), "pcNouveauDico");
        auto* next = child<QToolButton>(d.get(), "sbNextStep");
        auto* prev = child<QToolButton>(d.get(), "sbPrevStep");
        QCOMPARE(child<QTabWidget>(d.get(), "pcOutils")->currentIndex(), int(qor::Outils::pageNouveauDico));
        QVERIFY(!next->isEnabled() && !prev->isEnabled());
        steps->setCurrentIndex(qor::Outils::step4CreDico);  // a click on a later step goes nowhere yet
        QCOMPARE(steps->currentIndex(), int(qor::Outils::step1Entree));
        d->lireEntrees({env.path(QStringLiteral("mots.txt"))});
        QVERIFY(next->isEnabled());
        QVERIFY(!steps->isTabVisible(qor::Outils::step2Anomalies));
        next->click();
        QCOMPARE(steps->currentIndex(), int(qor::Outils::step3Doublons));
        next->click();
        QCOMPARE(steps->currentIndex(), int(qor::Outils::step4CreDico));
        QVERIFY(!next->isEnabled());
        prev->click();
        prev->click();
        QCOMPARE(steps->currentIndex(), int(qor::Outils::step1Entree));
        d->lireEntrees({env.path(QStringLiteral("liste1.txt"))});
        QVERIFY(steps->isTabVisible(qor::Outils::step2Anomalies));
        next->click();
        QCOMPARE(steps->currentIndex(), int(qor::Outils::step2Anomalies));
        QCOMPARE(child<QGroupBox>(d.get(), "gb2Illegal")->title(), QString::fromUtf8("3 caractères illégaux détectés"));
    }

    // From two lists to a dictionary the engine loads, as a user goes: the
    // lists chosen in the dictionary choice dialog, the actions of step 2,
    // the reference dictionary of step 3, the file of step 4.
    void wizardToDictionary() {
        auto d = dialog(qor::Outils::pageNouveauDico);
        ModalWatcher watcher;
        watcher.expect(QStringLiteral("FChoixDico"), [this](QWidget* box) {
            auto* choice = qobject_cast<qor::ChoixDico*>(box);
            QCOMPARE(choice->windowTitle(), QString::fromUtf8("Choix des fichiers textes à convertir en dictionnaire"));
            choice->setFolder(env.path(QString()));
            auto* src = child<QListWidget>(choice, "SrcList");
            for (const char* name : {"liste1.txt", "liste2.txt"})
                src->findItems(QString::fromLatin1(name), Qt::MatchExactly).constFirst()->setSelected(true);
            choice->include();
            choice->accept();
        });
        child<QPushButton>(d.get(), "bFic1Txt")->click();
        QVERIFY(watcher.unexpected().isEmpty());
        QCOMPARE(d->inputFiles().size(), 2);
        QCOMPARE(child<QLineEdit>(d.get(), "ed1NbFic")->text(), QStringLiteral("2"));
        QCOMPARE(child<QLineEdit>(d.get(), "ed1NbMots")->text(), QStringLiteral("10"));  // the empty line skipped

        child<QToolButton>(d.get(), "sbNextStep")->click();
        auto* shown = child<QLineEdit>(d.get(), "ed2InvCar");
        QCOMPARE(shown->text(), QStringLiteral("-"));                       // in order of first appearance
        QVERIFY(child<QRadioButton>(d.get(), "rb2SupprCar")->isChecked());  // the default action
        child<QToolButton>(d.get(), "sb2NextCar")->click();
        QCOMPARE(shown->text(), QStringLiteral("'"));
        child<QRadioButton>(d.get(), "rb2SupprMot")->click();
        child<QToolButton>(d.get(), "sb2NextCar")->click();
        QCOMPARE(shown->text(), QStringLiteral("2"));
        QVERIFY(!child<QToolButton>(d.get(), "sb2NextCar")->isEnabled());
        QTest::keyClicks(child<QLineEdit>(d.get(), "ed2NewCar"), QStringLiteral("S"));
        QVERIFY(child<QRadioButton>(d.get(), "rb2Changer")->isChecked());
        child<QToolButton>(d.get(), "sb2PrevCar")->click();  // the action stays with its character
        QVERIFY(child<QRadioButton>(d.get(), "rb2SupprMot")->isChecked());
        QVERIFY(child<QLineEdit>(d.get(), "ed2NewCar")->text().isEmpty());

        child<QToolButton>(d.get(), "sbNextStep")->click();
        child<QCheckBox>(d.get(), "cb3DicDoublon")->setChecked(true);
        answerFileDialog(watcher, env.path(QStringLiteral("reference.txt")));
        child<QPushButton>(d.get(), "b3DicQor")->click();
        QCOMPARE(child<QLineEdit>(d.get(), "ed3DicQor")->text(), env.path(QStringLiteral("reference.txt")));

        child<QToolButton>(d.get(), "sbNextStep")->click();
        QString out = env.path(QStringLiteral("nouveau.txt"));
        QVERIFY(!child<QPushButton>(d.get(), "b4CreDico")->isEnabled());
        answerFileDialog(watcher, out);
        child<QPushButton>(d.get(), "b4DicTxt")->click();
        watcher.expectBox(QStringLiteral("msgDicoCree"), QMessageBox::Ok);
        child<QPushButton>(d.get(), "b4CreDico")->click();
        QTRY_VERIFY(!watcher.pending());
        QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(watcher.unexpected().join(u',')));
        QVERIFY(watcher.seenTexts().contains(QString::fromUtf8("Dictionnaire créé : ") + out));
        // ETE and CHIEN once, PORTE-CLE without its hyphen, MOT2 as MOTS, the
        // word with an apostrophe left out, CHAT in the reference.
        QCOMPARE(readBytes(out), crlf({"CHIEN", "ETE", "LOUP", "MOTS", "PORTECLE", "ZEBRE"}));
        QCOMPARE(child<QLineEdit>(d.get(), "ed4NbDicTxt")->text(), QStringLiteral("6"));

        // Ctrl + press on the file field: the compressed dictionary beside it.
        watcher.expectBox(QStringLiteral("msgQorCree"), QMessageBox::Ok);
        QTest::mouseClick(child<QLineEdit>(d.get(), "ed4DicTxt"), Qt::LeftButton, Qt::ControlModifier);
        QTRY_VERIFY(!watcher.pending());
        QString qor = env.path(QStringLiteral("nouveau.qor"));
        QVERIFY(QFile::exists(qor));

        // Both files load as dictionaries of six words.
        for (const QString& file : {out, qor}) {
            QByteArray list = QFile::encodeName(file) + ';';
            QCOMPARE(w->engine()->BuildDico(list.constData(), false), 0);
            QCOMPARE(w->engine()->GetDicWCount(), 6);
        }
        QVERIFY(watcher.unexpected().isEmpty());
    }

    // The same reading with other choices: a table of the options.
    void wizardOptions() {
        struct Case {
            const char* name;
            const char* list;
            bool upperCase;
            bool removeDuplicates;
            const char* invalid;  // in order of first appearance
            std::vector<const char*> written;
        } cases[] = {
            // without conversion lower case is valid; the ligature œ is not
            {"sans majuscules", "oeuvres.txt", false, true, "œ", {"buf", "uf", "été"}},
            // with conversion the ligature is spelled out and accents fold
            {"majuscules", "oeuvres.txt", true, true, "", {"BOEUF", "ETE", "OEUF"}},
            // duplicates kept when asked
            {"doublons", "liste2.txt", true, false, "", {"CHIEN", "LOUP", "ZEBRE"}},
        };
        for (const Case& c : cases) {
            auto d = dialog(qor::Outils::pageNouveauDico);
            child<QCheckBox>(d.get(), "cbTxtMaj")->setChecked(c.upperCase);
            child<QCheckBox>(d.get(), "cb3SupprDoublon")->setChecked(c.removeDuplicates);
            d->lireEntrees({env.path(QString::fromLatin1(c.list)), env.path(QString::fromLatin1(c.list))});
            QString invalid;
            for (const auto& e : d->nouveauDico()->invalidChars().entries()) invalid += QString::fromUcs4(&e.c, 1);
            QVERIFY2(invalid == QString::fromUtf8(c.invalid), c.name);
            QString out = env.path(QStringLiteral("options.txt"));
            child<QLineEdit>(d.get(), "ed4DicTxt")->setText(out);
            ModalWatcher watcher;
            watcher.expectBox(QStringLiteral("msgDicoCree"), QMessageBox::Ok);
            d->creerDictionnaire();
            QVERIFY2(watcher.unexpected().isEmpty(), c.name);
            std::vector<const char*> expected;
            for (const char* word : c.written) {
                expected.push_back(word);
                if (!c.removeDuplicates) expected.push_back(word);  // the list was read twice
            }
            QVERIFY2(readBytes(out) == crlf(expected), qPrintable(QString::fromLatin1(c.name) + ": " + readBytes(out)));
        }
    }

    void wizardFailures() {
        auto d = dialog(qor::Outils::pageNouveauDico);
        ModalWatcher watcher;
        // An unreadable list is reported and skipped; the next one is read.
        watcher.expectBox(QStringLiteral("msgOuvertureFichier"), QMessageBox::Ok);
        d->lireEntrees({env.path(QStringLiteral("absent.txt")), env.path(QStringLiteral("liste2.txt"))});
        QCOMPARE(child<QLineEdit>(d.get(), "ed1NbFic")->text(), QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>(d.get(), "ed1NbMots")->text(), QStringLiteral("3"));
        watcher.expectBox(QStringLiteral("msgDicoSansNom"), QMessageBox::Ok);
        d->creerDictionnaire();
        // A folder cannot be written as a dictionary.
        child<QLineEdit>(d.get(), "ed4DicTxt")->setText(env.path(QString()));
        watcher.expectBox(QStringLiteral("msgOuvertureFichier"), QMessageBox::Ok);
        d->creerDictionnaire();
        // The compressed file needs a ".txt" list.
        child<QLineEdit>(d.get(), "ed4DicTxt")->setEnabled(true);
        child<QLineEdit>(d.get(), "ed4DicTxt")->setText(env.path(QStringLiteral("liste2.lst")));
        watcher.expectBox(QStringLiteral("msgEchecQor"), QMessageBox::Ok);
        d->creerFichierQor();
        QVERIFY(!watcher.pending());
        QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(watcher.unexpected().join(u',')));
    }

    // ---- comparison ----

    void comparison() {
        struct Case {
            const char* name;
            QByteArray first, second;
            std::array<bool, 3> named;
            std::array<QByteArray, 3> outputs;  // only in 1, only in 2, in both
            std::array<const char*, 5> counts;
        } cases[] = {
            {"simple",
             "A\r\nC\r\n",
             "B\r\n",
             {true, true, true},
             {"A\r\nC\r\n", "B\r\n", ""},
             {"2", "1", "2", "1", "0"}},
            // unsorted input, a repeated line, an empty line kept, the engine's byte order (ZéBRE after ZEBRE)
            {"ordre",
             "LOUP\nCHAT\nCHAT\n\nZ\xC3\xA9"
             "BRE\n",
             "CHAT\nZEBRE\n\n",
             {true, true, true},
             {"CHAT\r\nLOUP\r\nZ\xE9"
              "BRE\r\n",
              "ZEBRE\r\n", "\r\nCHAT\r\n"},
             {"5", "3", "3", "1", "2"}},
            // only the intersection asked for: the other outputs are not written
            {"intersection",
             "A\nB\n",
             "B\nC\n",
             {false, false, true},
             {"<absent>", "<absent>", "B\r\n"},
             {"2", "2", "", "", "1"}},
        };
        for (const Case& c : cases) {
            auto d = dialog(qor::Outils::pageCompareTxt);
            QCOMPARE(child<QTabWidget>(d.get(), "pcOutils")->currentIndex(), int(qor::Outils::pageCompareTxt));
            QString dir = env.path(QString::fromLatin1(c.name));
            QDir().mkpath(dir);
            writeBytes(dir + QStringLiteral("/1.txt"), c.first);
            writeBytes(dir + QStringLiteral("/2.txt"), c.second);
            child<QLineEdit>(d.get(), "edFicTxt3")->setText(dir + QStringLiteral("/1.txt"));
            child<QLineEdit>(d.get(), "edFicTxt4")->setText(dir + QStringLiteral("/2.txt"));
            for (int i = 0; i < 3; ++i) {
                QString name = QStringLiteral("edFicTxt%1").arg(i + 5);
                QString path = dir + QStringLiteral("/sortie%1.txt").arg(i + 5);
                d->findChild<QLineEdit*>(name)->setText(c.named[std::size_t(i)] ? path : QString());
            }
            ModalWatcher watcher;
            child<QPushButton>(d.get(), "bComparer")->click();
            QVERIFY2(watcher.unexpected().isEmpty(), c.name);
            for (int i = 0; i < 3; ++i)
                QVERIFY2(readBytes(dir + QStringLiteral("/sortie%1.txt").arg(i + 5)) == c.outputs[std::size_t(i)],
                         qPrintable(QStringLiteral("%1, output %2").arg(c.name).arg(i + 5)));
            for (int i = 0; i < 5; ++i) {
                QString got = d->findChild<QLabel*>(QStringLiteral("lbNbFicTxt%1").arg(i + 3))->text();
                QVERIFY2(got == QString::fromLatin1(c.counts[std::size_t(i)]),
                         qPrintable(QStringLiteral("%1, count %2: %3").arg(c.name).arg(i + 3).arg(got)));
            }
            QCOMPARE(child<QProgressBar>(d.get(), "pbBarComp")->value(), 100);
        }
    }

    void comparisonRefusals() {
        auto d = dialog(qor::Outils::pageCompareTxt);
        ModalWatcher watcher;
        child<QLineEdit>(d.get(), "edFicTxt3")->setText(env.path(QStringLiteral("liste1.txt")));
        child<QLineEdit>(d.get(), "edFicTxt4")->setText(env.path(QStringLiteral("liste2.txt")));
        watcher.expectBox(QStringLiteral("msgSortieManquante"), QMessageBox::Ok);
        d->comparer();
        child<QLineEdit>(d.get(), "edFicTxt7")->setText(env.path(QString()));  // a folder
        watcher.expectBox(QStringLiteral("msgOuvertureFichier"), QMessageBox::Ok);
        d->comparer();
        child<QLineEdit>(d.get(), "edFicTxt7")->setText(env.path(QStringLiteral("commun.txt")));
        child<QLineEdit>(d.get(), "edFicTxt4")->clear();
        watcher.expectBox(QStringLiteral("msgComparaisonIncomplete"), QMessageBox::Ok);
        d->comparer();
        child<QLineEdit>(d.get(), "edFicTxt4")->setText(env.path(QStringLiteral("absent.txt")));
        watcher.expectBox(QStringLiteral("msgOuvertureFichier"), QMessageBox::Ok);
        d->comparer();
        QVERIFY(!watcher.pending());
        QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(watcher.unexpected().join(u',')));
    }

    // ---- extraction ----

    // From the menu: the tools open at the extraction tab, the script goes to
    // the editor's page and the dialog closes; run, it asks for a text and an
    // output file (cancelled: the words go to the results).
    void extraction() {
        QString text = env.path(QStringLiteral("texte.txt"));
        writeBytes(text, QString::fromUtf8("Le chat, le chien et l'âne.\r\nVoilà « enfin » porte-clé ; 3 chiens !\r\n"
                                           "LE CHAT\r\n")
                             .toLatin1());
        struct Case {
            const char* button;
            const char* expected;
            QStringList words;
        } cases[] = {
            {"bExtraire", "Separe(ligne",
             QString::fromUtf8("CHAT LE Le Voilà chat chien chiens clé enfin et l le porte âne").split(u' ')},
            {"bExtraireMaj", "Separe(Majus(ligne)",
             QStringLiteral("ANE CHAT CHIEN CHIENS CLE ENFIN ET L LE PORTE VOILA").split(u' ')},
        };
        for (const Case& c : cases) {
            w->selectTag(qor::tagInclus);
            ModalWatcher watcher;
            const char* button = c.button;
            watcher.expect(QStringLiteral("FOutils"), [button](QWidget* box) {
                QCOMPARE(child<QTabWidget>(box, "pcOutils")->currentIndex(), int(qor::Outils::pageDecoupage));
                // Clicked once the watcher is free to answer the editor's question.
                QTimer::singleShot(0, box, [box, button] { child<QPushButton>(box, button)->click(); });
            });
            // A script from an earlier extraction is in no file: the editor asks first.
            if (&c != &cases[0]) watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
            w->findChild<QAction*>(QStringLiteral("menuExtraire"))->trigger();
            QVERIFY2(!watcher.seen().isEmpty() && watcher.seen().constFirst() == QStringLiteral("FOutils"), c.button);
            QCOMPARE(w->activeTag(), int(qor::tagZAV));
            QVERIFY2(child<QPlainTextEdit>(w.get(), "mZAV")->toPlainText().contains(QString::fromLatin1(c.expected)),
                     c.button);
            QVERIFY(w->findChild<qor::Outils*>() == nullptr);

            answerFileDialog(watcher, text);
            watcher.expect(QStringLiteral("OpenDialogTxt"), [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
            QSignalSpy done(w.get(), &qor::FQOR::searchFinished);
            w->chercher();
            if (done.count() == 0) QVERIFY(done.wait(20000));
            QVERIFY2(!watcher.pending(), c.button);
            QCOMPARE(w->resultWords(), c.words);
        }
    }

    // The tools use the engine's second dictionary: not while a script runs.
    void toolsWhileRunning() {
        ModalWatcher watcher;
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
        QVERIFY(
            w->openTextInEditor(QStringLiteral("boucle"), QStringLiteral("n = 0\ntantque (1)\n    n++\nfintantque\n")));
        QSignalSpy done(w.get(), &qor::FQOR::searchFinished);
        w->chercher();
        QVERIFY(w->running());
        QMenu* tools = w->findChild<QMenu*>(QStringLiteral("MenuOutils"));
        QVERIFY(!tools->isEnabled());
        w->ouvrirOutils(qor::Outils::pageNouveauDico);  // opens nothing
        QTest::qWait(200);
        w->interrompre();
        QVERIFY(done.count() > 0 || done.wait(20000));
        QVERIFY(!w->running());
        QVERIFY(tools->isEnabled());
        QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(watcher.unexpected().join(u',')));
    }

    // "Aide" opens the tools' own help page.
    void help() {
        auto d = dialog(qor::Outils::pageNouveauDico);
        child<QPushButton>(d.get(), "bAideDico")->click();
        auto* page = d->findChild<QTextBrowser*>(QStringLiteral("FAide"));
        QVERIFY(page != nullptr);
        QCOMPARE(page->source().fileName(), QStringLiteral("outils.html"));
        QVERIFY(page->toPlainText().contains(QStringLiteral("Nouveau dictionnaire")));
    }

    // The tools are for the expert interface.
    void menuFollowsInterface() {
        QMenu* tools = w->findChild<QMenu*>(QStringLiteral("MenuOutils"));
        QVERIFY(tools != nullptr);
        QVERIFY(tools->menuAction()->isVisible());
        QCOMPARE(tools->actions().size(), 3);
    }
};

QTEST_MAIN(OutilsTest)
#include "qor_outils_test.moc"
