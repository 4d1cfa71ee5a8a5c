// Start-up, settings and shutdown of the main window: first-start defaults,
// the settings round trip under the stored names, corrupt values falling back
// one by one, the start without dictionary, the failure path, factory
// settings, UNINSTALL, and closing while a long anagram search runs.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>

#include "qor_test_support.h"

using namespace qortest;

namespace {

const std::vector<std::string> kWords = {"CHAT", "CHIEN", "CHIENS", "LOUP", "NICHE", "NICHES", "POULE", "SAC"};

// Every word of two and three letters over A..F, and XYZ: a multi-word
// anagram of many of these letters and an X that no word can take runs for
// minutes and finds nothing.
std::vector<std::string> manyShortWords() {
    std::vector<std::string> words;
    for (char a = 'A'; a <= 'F'; ++a)
        for (char b = 'A'; b <= 'F'; ++b) {
            words.push_back({a, b});
            for (char c = 'A'; c <= 'F'; ++c) words.push_back({a, b, c});
        }
    words.push_back("XYZ");
    return words;
}

}  // namespace

class Startup : public QObject {
    Q_OBJECT
    TestEnv env;
    QString dico;

private slots:
    void initTestCase() { dico = env.words(QStringLiteral("mots.txt"), kWords); }

    void init() {
        TestEnv::clearSettings();
        TestEnv::quietStart();
        qputenv("QOR_DICO_DEFAUT", dico.toUtf8());
    }

    // A first start shows the defaults of the settings tables.
    void firstStartDefaults() {
        TestEnv::clearSettings();
        ModalWatcher watcher;
        watcher.expectBox(QStringLiteral("msgMoteur"), QMessageBox::Ok);  // word count box
        watcher.expect(QStringLiteral("FAstuce"), [](QWidget* d) { static_cast<QDialog*>(d)->accept(); });  // tips
        qor::FQOR w;
        bool started = start(w);
        QVERIFY2(started, qPrintable(watcher.unexpected().join(QLatin1Char(',')) + QLatin1Char('|') +
                                     watcher.seenTexts().join(QLatin1Char('|'))));
        struct Spin {
            const char* name;
            int value;
        };
        const Spin spins[] = {{"cseLgMinMas", 2},  {"cseNbMinAna", 1}, {"cseNbMaxAna", 5}, {"cseLgMinBog", 3},
                              {"cseLgMaxBog", 15}, {"cseGridH", 4},    {"cseGridV", 4},    {"cseLgMaxPuz", 15}};
        for (const Spin& s : spins) QVERIFY2(child<QSpinBox>(&w, s.name)->value() == s.value, s.name);
        for (const char* name : {"cbLgmaxMas", "cbLgmaxExp", "cbLgMaxAna", "cbLgMaxPuz", "cbLgMaxBog", "cbTrier"})
            QVERIFY2(!child<QCheckBox>(&w, name)->isChecked(), name);
        for (const char* name : {"cbLgminExp", "cbLgMinAna", "cbLgMinPuz", "cbLgMinBog"})
            QVERIFY2(child<QCheckBox>(&w, name)->isChecked(), name);
        QVERIFY(child<QRadioButton>(&w, "rbLgidem")->isChecked());
        QVERIFY(child<QRadioButton>(&w, "rbApplication")->isChecked());
        QVERIFY(child<QRadioButton>(&w, "rbAlpha")->isChecked());
        QVERIFY(child<QRadioButton>(&w, "rbCroissant")->isChecked());
        QCOMPARE(w.activeTag(), int(qor::tagInclus));
        // Beginner interface: seven tabs hidden.
        auto* tabs = child<QTabWidget>(&w, "pcOnglets");
        int visible = 0;
        for (int i = 0; i < tabs->count(); ++i) visible += tabs->isTabVisible(i);
        QCOMPARE(visible, 6);
        QCOMPARE(w.letterValues()[0], 1);
        QCOMPARE(w.letterValues()[25], 10);
        QVERIFY(!watcher.pending());
        w.close();
    }

    // What a user changes comes back after a restart, under the stored names.
    void settingsRoundTrip() {
        ModalWatcher watcher;
        {
            qor::FQOR w;
            QVERIFY(start(w));
            child<QSpinBox>(&w, "cseGridH")->setValue(5);
            child<QSpinBox>(&w, "cseNbMaxAna")->setValue(7);
            child<QCheckBox>(&w, "cbLgMaxBog")->setChecked(true);
            child<QRadioButton>(&w, "rbEntre")->setChecked(true);
            child<QRadioButton>(&w, "rbBijection")->setChecked(true);
            child<QRadioButton>(&w, "rbTaille")->setChecked(true);
            child<QRadioButton>(&w, "rbDecroissant")->setChecked(true);
            w.selectTag(qor::tagBoogle);
            child<QComboBox>(&w, "cbJeu")->setEditText(QStringLiteral("NICHE"));
            w.chercher();
            child<QComboBox>(&w, "cbJeu")->setEditText(QStringLiteral("CHAT"));
            w.chercher();
            w.close();
        }
        QCOMPARE(TestEnv::get(QStringLiteral("Onglets/cseGridH")), QStringLiteral("5"));
        QCOMPARE(TestEnv::get(QStringLiteral("Onglets/cbLgMaxBog")), QStringLiteral("1"));
        QCOMPARE(TestEnv::get(QStringLiteral("Onglets/rbLgidem")), QStringLiteral("0"));
        QCOMPARE(TestEnv::get(QStringLiteral("Onglets/rbMasque")), QStringLiteral("2"));
        QCOMPARE(TestEnv::get(QStringLiteral("Tri/CritereTri")), QStringLiteral("2"));
        QCOMPARE(TestEnv::get(QStringLiteral("Tri/SensTri")), QStringLiteral("1"));
        QCOMPARE(TestEnv::get(QStringLiteral("Dernier/Onglet")), QStringLiteral("11"));  // Boggle is page 12
        QCOMPARE(TestEnv::get(QStringLiteral("Fichier/DicoNbre")), QStringLiteral("1"));
        QCOMPARE(TestEnv::get(QStringLiteral("Fichier/Dico1")), dico);
        QCOMPARE(TestEnv::get(QStringLiteral("Fichier/Couleur1")), QString::number(qint32(0xFF000008)));
        QCOMPARE(TestEnv::get(QStringLiteral("Paramètres/ValeursChoix")),
                 QStringLiteral("1,3,3,2,1,4,2,4,1,8,10,1,2,1,1,3,8,1,1,1,1,4,10,10,10,10,"));
        QCOMPARE(TestEnv::get(QStringLiteral("Paramètres/TabPoints")),
                 QStringLiteral("0,0,1,1,2,3,5,11,11,11,11,11,11,11,11"));
        QCOMPARE(TestEnv::get(QStringLiteral("Paramètres/InterfaceSimple")), QStringLiteral("1"));
        QVERIFY(!TestEnv::contains(QStringLiteral("Paramètres/interfaceSimple")));
        QCOMPARE(TestEnv::get(QStringLiteral("Dernier/JeuxLettres")), QStringLiteral("CHAT\r\nNICHE"));
        qor::FQOR again;
        QVERIFY(start(again));
        QCOMPARE(child<QSpinBox>(&again, "cseGridH")->value(), 5);
        QCOMPARE(child<QSpinBox>(&again, "cseNbMaxAna")->value(), 7);
        QVERIFY(child<QCheckBox>(&again, "cbLgMaxBog")->isChecked());
        QVERIFY(child<QRadioButton>(&again, "rbEntre")->isChecked());
        QVERIFY(child<QRadioButton>(&again, "rbBijection")->isChecked());
        QVERIFY(child<QRadioButton>(&again, "rbTaille")->isChecked());
        QVERIFY(child<QRadioButton>(&again, "rbDecroissant")->isChecked());
        QCOMPARE(again.activeTag(), int(qor::tagBoogle));
        QCOMPARE(child<QComboBox>(&again, "cbJeu")->count(), 2);
        QCOMPARE(child<QComboBox>(&again, "cbJeu")->currentText(), QStringLiteral("CHAT"));
        again.close();
    }

    // A value that cannot be read falls back to its own default; the others
    // are kept; bad list pieces keep their default place.
    void corruptValuesFallBack() {
        ModalWatcher watcher;
        TestEnv::set(QStringLiteral("Onglets/cseGridH"), QStringLiteral("cinq"));
        TestEnv::set(QStringLiteral("Onglets/cseGridV"), QStringLiteral("6"));
        TestEnv::set(QStringLiteral("Dernier/Onglet"), QStringLiteral("42"));
        TestEnv::set(QStringLiteral("Paramètres/ValeursChoix"), QStringLiteral("5,x,7"));
        TestEnv::set(QStringLiteral("Paramètres/TabPoints"), QStringLiteral("9,,"));
        TestEnv::set(QStringLiteral("Paramètres/PhonemesChoix"), QStringLiteral("abc"));
        qor::FQOR w;
        QVERIFY(start(w));
        QCOMPARE(child<QSpinBox>(&w, "cseGridH")->value(), 4);
        QCOMPARE(child<QSpinBox>(&w, "cseGridV")->value(), 6);
        QCOMPARE(w.activeTag(), int(qor::tagInclus));
        QCOMPARE(w.letterValues()[0], 5);
        QCOMPARE(w.letterValues()[1], 3);
        QCOMPARE(w.letterValues()[2], 7);
        QCOMPARE(w.letterValues()[3], 2);
        w.close();
        QCOMPARE(TestEnv::get(QStringLiteral("Paramètres/TabPoints")),
                 QStringLiteral("9,0,1,1,2,3,5,11,11,11,11,11,11,11,11"));
        QCOMPARE(TestEnv::get(QStringLiteral("Paramètres/PhonemesChoix")).size(), 39);
    }

    void noDictionary() {
        qputenv("QOR_DICO_DEFAUT", "");
        QDir::setCurrent(env.path(QString()));
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        QVERIFY(child<QPlainTextEdit>(&w, "mLog")
                    ->toPlainText()
                    .contains(QStringLiteral("QOR:: aucun dictionnaire chargé")));
        QVERIFY(!child<QMenu>(&w, "MenuParametres")->isEnabled());
        // A search without dictionary warns, then offers the dictionary choice.
        watcher.expectBox(QStringLiteral("msgAucunDictionnaire"), QMessageBox::Ok);
        watcher.expect(QStringLiteral("FChoixDico"), [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
        w.chercher();
        QVERIFY(!watcher.pending());
        QVERIFY(watcher.unexpected().isEmpty());
        w.close();
    }

    // A dictionary that fails to load ends start-up: the error box, and
    // Yes wipes the settings; nothing is written back.
    void failedDictionaryEndsStartup() {
        TestEnv::set(QStringLiteral("Fichier/DicoNbre"), QStringLiteral("1"));
        TestEnv::set(QStringLiteral("Fichier/Dico1"), env.path(QStringLiteral("absent.txt")));
        TestEnv::set(QStringLiteral("Onglets/cseGridH"), QStringLiteral("7"));
        ModalWatcher watcher;
        watcher.expectBox(QStringLiteral("msgMoteur"), QMessageBox::Ok);
        watcher.expectBox(QStringLiteral("msgErreurLancement"), QMessageBox::Yes);
        qor::FQOR w;
        QSignalSpy ended(&w, &qor::FQOR::terminationRequested);
        w.show();
        QVERIFY(ended.count() > 0 || ended.wait(20000));
        QCOMPARE(ended.first().first().toInt(), 1);
        QVERIFY(watcher.seen().contains(QStringLiteral("msgErreurLancement")));
        QTest::qWait(50);
        QVERIFY(TestEnv::get(QStringLiteral("Onglets/cseGridH")).isEmpty());
        QVERIFY(TestEnv::get(QStringLiteral("Fichier/DicoNbre")).isEmpty());
    }

    void factorySettings() {
        TestEnv::set(QStringLiteral("Onglets/cseGridH"), QStringLiteral("7"));
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        QSignalSpy ended(&w, &qor::FQOR::terminationRequested);
        watcher.expectBox(QStringLiteral("msgUsine"), QMessageBox::Yes);
        w.parametresUsine();
        QCOMPARE(ended.count(), 1);
        QTest::qWait(50);
        QVERIFY(TestEnv::get(QStringLiteral("Onglets/cseGridH")).isEmpty());
    }

    void uninstall() {
        TestEnv::set(QStringLiteral("Onglets/cseGridH"), QStringLiteral("7"));
        qor::FQOR w(qor::CommandLine{QStringLiteral("UNINSTALL"), QString()});
        QSignalSpy ended(&w, &qor::FQOR::terminationRequested);
        w.show();
        QVERIFY(ended.count() > 0 || ended.wait(5000));
        QTest::qWait(50);
        QVERIFY(TestEnv::get(QStringLiteral("Onglets/cseGridH")).isEmpty());
    }

    // Ctrl+Shift held as the window first shows: this run starts from the
    // defaults, and writes its own settings on close.
    void keyPairResets() {
        TestEnv::set(QStringLiteral("Onglets/cseGridH"), QStringLiteral("7"));
        ModalWatcher watcher;
        watcher.expectBox(QStringLiteral("msgMoteur"), QMessageBox::Ok);  // word count box of a first start
        qor::FQOR w;
        QTest::keyPress(&w, Qt::Key_Control);
        QTest::keyPress(&w, Qt::Key_Shift, Qt::ControlModifier);
        QVERIFY(start(w));
        QTest::keyRelease(&w, Qt::Key_Shift);
        QTest::keyRelease(&w, Qt::Key_Control);
        QCOMPARE(child<QSpinBox>(&w, "cseGridH")->value(), 4);
        w.close();
        QCOMPARE(TestEnv::get(QStringLiteral("Onglets/cseGridH")), QStringLiteral("4"));
    }

    // Dictionaries past the fiftieth are stored with the default colour.
    void fiftyFirstDictionaryColour() {
        ModalWatcher watcher;
        TestEnv::set(QStringLiteral("Fichier/DicoNbre"), QStringLiteral("51"));
        for (int i = 1; i <= 51; ++i) {
            QString name = QStringLiteral("d%1.txt").arg(i);
            env.words(name, {"MOT" + std::string(1, char('A' + i % 26))});
            TestEnv::set(QStringLiteral("Fichier/Dico%1").arg(i), env.path(name));
            TestEnv::set(QStringLiteral("Fichier/Couleur%1").arg(i), QString::number(i));
        }
        qor::FQOR w;
        QVERIFY(start(w, 60000));
        w.close();
        QCOMPARE(TestEnv::get(QStringLiteral("Fichier/DicoNbre")), QStringLiteral("51"));
        QCOMPARE(TestEnv::get(QStringLiteral("Fichier/Couleur50")), QStringLiteral("50"));
        QCOMPARE(TestEnv::get(QStringLiteral("Fichier/Couleur51")), QString::number(qint32(0xFF000008)));
    }

    // Closing during a long anagram search: a first attempt asks the engine
    // to stop and says so; told to, the window closes within seconds.
    void closeDuringLongAnagram() {
        qputenv("QOR_DICO_DEFAUT", env.words(QStringLiteral("courts.txt"), manyShortWords()).toUtf8());
        TestEnv::set(QStringLiteral("Paramètres/InterfaceSimple"), QStringLiteral("0"));
        auto w = std::make_unique<qor::FQOR>();
        QVERIFY(start(*w));
        w->selectTag(qor::tagAnagramme);
        child<QPlainTextEdit>(w.get(), "mAna")->setPlainText(QStringLiteral("ABCDEFABCDEFABCDEFABCDEFABCDEFX"));
        child<QSpinBox>(w.get(), "cseNbMaxAna")->setValue(15);
        child<QSpinBox>(w.get(), "cseNbMinAna")->setValue(1);
        w->chercher();
        QTest::qWait(300);
        QVERIFY(w->running());
        ModalWatcher watcher;
        // A first attempt has already asked for the emergency stop (its notice is
        // the next test's): the second one asks for confirmation, and Yes closes.
        QVERIFY(!w->engine()->EmergencyStop(true));
        QVERIFY(w->running());
        watcher.expectBox(QStringLiteral("msgConfirmerFermeture"), QMessageBox::Yes);
        QElapsedTimer clock;
        clock.start();
        w->close();
        QVERIFY(QTest::qWaitFor([&] { return !w->isVisible(); }, 15000));
        QVERIFY(clock.elapsed() < 15000);
        QCOMPARE(watcher.seen(), QStringList({QStringLiteral("msgConfirmerFermeture")}));
        // The settings were written after the engine stopped.
        QCOMPARE(TestEnv::get(QStringLiteral("Onglets/cseNbMaxAna")), QStringLiteral("15"));
        QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(watcher.unexpected().join(QLatin1Char(','))));
        w.reset();
    }

    // After a run stopped by the first close attempt, the emergency flag is
    // cleared: the next close while running warns again instead of asking.
    void emergencyFlagClearedAtIdle() {
        qputenv("QOR_DICO_DEFAUT", env.words(QStringLiteral("courts.txt"), manyShortWords()).toUtf8());
        TestEnv::set(QStringLiteral("Paramètres/InterfaceSimple"), QStringLiteral("0"));
        qor::FQOR w;
        QVERIFY(start(w));
        w.selectTag(qor::tagAnagramme);
        child<QPlainTextEdit>(&w, "mAna")->setPlainText(QStringLiteral("ABCDEFABCDEFABCDEFABCDEFABCDEFX"));
        child<QSpinBox>(&w, "cseNbMaxAna")->setValue(15);
        ModalWatcher watcher;
        for (int round = 0; round < 2; ++round) {
            w.chercher();
            QTest::qWait(200);
            QVERIFY(w.running());
            watcher.expectBox(QStringLiteral("msgInterruptionUrgence"), QMessageBox::Ok);
            w.close();
            QVERIFY(w.isVisible());
            QVERIFY(QTest::qWaitFor([&] { return !w.running(); }, 15000));
        }
        QCOMPARE(watcher.seen().count(QStringLiteral("msgInterruptionUrgence")), 2);
        QVERIFY(watcher.unexpected().isEmpty());
        w.close();
    }

    // qor SCRIPT.zav RUNCLOSE: the script opens on the script tab in the expert
    // interface, runs at the end of start-up, and the program ends with it.
    void scriptRunClose() {
        QString script = env.path(QStringLiteral("essai.zav"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("a = 6 * 7\nMessage(\"réponse=%d\", a)\n");
        f.close();
        ModalWatcher watcher;
        qor::FQOR w(qor::CommandLine{QLatin1Char('"') + script + QLatin1Char('"'), QStringLiteral("RUNCLOSE")});
        QSignalSpy ended(&w, &qor::FQOR::terminationRequested);
        w.show();
        QVERIFY(ended.count() > 0 || ended.wait(20000));
        QCOMPARE(ended.first().first().toInt(), 0);
        QCOMPARE(w.activeTag(), int(qor::tagZAV));
        QVERIFY(child<QPlainTextEdit>(&w, "mLog")->toPlainText().contains(QStringLiteral("réponse=42")));
        QVERIFY(watcher.unexpected().isEmpty());
    }

    void helpOption() {
        QProcess qor;
        qor.start(QStringLiteral(ZAV_BIN_DIR "/qor"), {QStringLiteral("--help")});
        QVERIFY(qor.waitForFinished(10000));
        QCOMPARE(qor.exitCode(), 0);
        QString out = QString::fromUtf8(qor.readAllStandardOutput());
        QVERIFY(out.contains(QStringLiteral("UNINSTALL")));
        QVERIFY(out.contains(QStringLiteral("QOR_DICO_DEFAUT")));
        QVERIFY(out.contains(QStringLiteral("paramètres")));
    }
};

QTEST_MAIN(Startup)
#include "qor_startup_test.moc"
