// Screenshots of the settings dialogs and small windows for a person to look
// at: letter values, the three phoneme tabs, the letter count, every page of
// the options, tips, the about box, the splash and image windows, the maker's
// window and the Paramètres and Aide menus. PNG files go to QOR_SCREENSHOTS
// (or the working folder); under xvfb-run the whole screen is saved too.
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "apropos.h"
#include "decompte.h"
#include "new_version.h"
#include "picture_window.h"
#include "qor_test_support.h"

using namespace qortest;

class DialogScreens : public QObject {
    Q_OBJECT
    TestEnv env;
    // Where every PNG of this run is written.
    QString out = screenshotFolder();

    void save(QWidget* w, const QString& name) {
        // The short wait gives the widget time to lay out and paint before it is captured; a
        // failed save fails the test.
        QTest::qWait(150);
        QVERIFY(saveScreenshot(w, out, name));
    }

    // Saves each page of the dialog's tab widget, then closes the dialog.
    void savePages(QWidget* d, const char* tabs, const QString& prefix) {
        auto* t = d->findChild<QTabWidget*>(QString::fromLatin1(tabs));
        QVERIFY(t != nullptr);
        // Files are named prefix-1, prefix-2 and so on by page, counting from 1; reject ends the
        // dialog's modal run so the opening call returns.
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            save(d, QStringLiteral("%1-%2").arg(prefix).arg(i + 1));
        }
        static_cast<QDialog*>(d)->reject();
    }

private slots:
    // Coloured words on and two dictionaries, the second with its own colour, so the shots show a
    // loaded state; all set before any window starts.
    void initTestCase() {
        TestEnv::clearSettings();
        TestEnv::quietStart();
        TestEnv::set(QStringLiteral("Paramètres/colorerMots"), QStringLiteral("1"));
        QString a = env.words(QStringLiteral("scrabble.txt"), {"CHAT", "CHIEN", "KAYAK", "LOUP", "NICHE", "ZOO"});
        QString b = env.words(QStringLiteral("noms-propres.txt"), {"LYON", "NICE", "PARIS"});
        TestEnv::set(QStringLiteral("Fichier/DicoNbre"), QStringLiteral("2"));
        TestEnv::set(QStringLiteral("Fichier/Dico1"), a);
        TestEnv::set(QStringLiteral("Fichier/Dico2"), b);
        TestEnv::set(QStringLiteral("Fichier/Couleur2"), QString::number(0x0000C0));
    }

    void dialogs() {
        qor::FQOR w;
        ModalWatcher watcher;
        QVERIFY(start(w));
        // Each handler is registered before the call that opens its dialog; the watcher runs it on
        // the modal dialog, and the handler closes it so that the call returns.
        watcher.expect(QStringLiteral("FAbecedaire"), [this](QWidget* d) {
            // bScrabble is clicked before the capture, so the shot shows the state that button
            // gives.
            d->findChild<QPushButton*>(QStringLiteral("bScrabble"))->click();
            // Names begin with numbers, 50 to 59 in this file, so the files sort in the order they
            // were taken.
            save(d, QStringLiteral("50-valeur-lettres"));
            static_cast<QDialog*>(d)->reject();
        });
        w.valeurLettres();
        watcher.expect(QStringLiteral("FPhoneme"), [this](QWidget* d) { savePages(d, "pcPhonemes", "51-phonemes"); });
        w.symbolesPhonetiques();
        watcher.expect(QStringLiteral("FOptions"), [this](QWidget* d) { savePages(d, "pcOptions", "52-options"); });
        w.optionsGenerales();
        watcher.expect(QStringLiteral("FAstuce"), [this](QWidget* d) {
            save(d, QStringLiteral("53-astuce"));
            static_cast<QDialog*>(d)->reject();
        });
        w.conseils();
        watcher.expect(QStringLiteral("FApropos"), [this](QWidget* d) {
            save(d, QStringLiteral("54-apropos"));
            static_cast<QDialog*>(d)->reject();
        });
        w.aPropos();
        watcher.expect(QStringLiteral("FNouvelleVersion"), [this](QWidget* d) {
            save(d, QStringLiteral("55-nouvelle-version"));
            static_cast<QDialog*>(d)->reject();
        });
        w.nouvelleVersion();
        // Fails if a dialog appeared that no handler expected, naming what came.
        QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(watcher.unexpected().join(QLatin1Char(','))));
    }

    void windows() {
        qor::FQOR w;
        ModalWatcher watcher;
        QVERIFY(start(w));
        qor::Decompte& count = w.decompte();
        qor::Decompte::Counts remaining{};
        remaining[3] = -1;
        count.display(QString::fromUtf8("Répartition des %d lettres du jeu de lettres"),
                      count.count(QStringLiteral("KAYAK?CHIEN?")), remaining);
        // Non-modal windows are shown, saved and closed one after another, so each screenshot
        // holds one window.
        count.show();
        save(&count, QStringLiteral("56-decompte"));
        count.close();
        qor::PictureWindow* splash = qor::makeSplash(&w);
        splash->show();
        save(splash, QStringLiteral("57-splash"));
        splash->close();
        qor::PictureWindow* image = qor::makeImageWindow(&w);
        image->show();
        save(image, QStringLiteral("58-image"));
        image->close();
        for (const char* name : {"MenuParametres", "MenuAide"}) {
            auto* menu = w.findChild<QMenu*>(QString::fromLatin1(name));
            // Popping the menu near the window's top-left corner opens it without a click; hiding
            // it afterwards keeps the next menu's shot clear of it.
            menu->popup(w.mapToGlobal(QPoint(40, 30)));
            save(menu, QStringLiteral("59-menu-%1").arg(QString::fromLatin1(name)));
            menu->hide();
        }
    }
};

QTEST_MAIN(DialogScreens)
#include "qor_dialogs_screenshots.moc"
