// The general options dialog: a refused field leaves the engine's settings
// and the stored ones as they were, valid changes reach the window and the
// store, the beginner interface resets the Inclus order and the mask rule,
// the colour button's state, the font preview and Cancel, Boggle points.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>

#include "options_dialog.h"
#include "qor_test_support.h"

using namespace qortest;

namespace {

// Clicks the Ok button of the first QDialogButtonBox found under the dialog, so the dialog must
// already hold a button box with an Ok button.
void pressOk(QWidget* dialog) { dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }

// Counts the visible pages of the main window's pcOnglets tab widget; the tests below expect 6
// under the beginner interface and 13 under the full one.
int visibleTabs(qor::FQOR& w) {
    auto* tabs = child<QTabWidget>(&w, "pcOnglets");
    int n = 0;
    for (int i = 0; i < tabs->count(); ++i) n += tabs->isTabVisible(i) ? 1 : 0;
    return n;
}

}  // namespace

// Each test slot starts from settings cleared by init(), which QtTest runs before every slot; the
// two dictionaries a and b are written once and shared.
class OptionsTest : public QObject {
    Q_OBJECT
    TestEnv env;
    // Paths of the two word files written by env.words, used as the dictionaries that
    // validOptionsApplied lists in the dialog.
    QString a, b;

private slots:
    // Points QOR_DICO_DEFAUT at dictionary a before any window is built in this run.
    void initTestCase() {
        a = env.words(QStringLiteral("a.txt"), {"CHAT", "CHIEN", "LOUP"});
        b = env.words(QStringLiteral("b.txt"), {"CHATS", "NICHE"});
        qputenv("QOR_DICO_DEFAUT", a.toUtf8());
    }

    // Also called by hand inside refusedFieldChangesNothing, so each of its cases starts from
    // fresh settings with afficheImage set to 0.
    void init() {
        TestEnv::clearSettings();
        TestEnv::quietStart();
        TestEnv::set(QStringLiteral("Paramètres/afficheImage"), QStringLiteral("0"));
    }

    // Other changes are made first; the bad field must stop all of them.
    void refusedFieldChangesNothing() {
        // field is the object name of the control to spoil, text is what is typed into it, and box
        // is the object name of the message box that must appear.
        struct Case {
            const char* field;
            const char* text;
            const char* box;
        };
        // Out-of-range numbers, non-integers (letters, empty, a decimal) and two URLs the dialog
        // refuses.
        const Case cases[] = {
            {"edMainVar", "0", "msgValeurHorsLimites"},
            {"edMainVar", "abc", "msgEntierInvalide"},
            {"edCpuMult", "-1", "msgValeurHorsLimites"},
            {"edPhChunkNb", "99999999", "msgValeurHorsLimites"},
            {"edStackSz", "", "msgEntierInvalide"},
            {"edLocalVar", "12.5", "msgEntierInvalide"},
            {"cbUrlAideEnLigne", "javascript:alert(1)", "msgAdresseInvalide"},
            {"cbUrlAideEnLigne", "ftp://example.org/", "msgAdresseInvalide"},
        };
        // The window lives in its own scope so it is closed and destroyed before the stored
        // settings are read back below.
        for (const Case& c : cases) {
            init();
            // Set inside the timer lambda after the message box is dismissed, and read only once
            // the window's scope has ended.
            bool stayedOpen = false;
            {
                qor::FQOR w;
                ModalWatcher watcher;
                QVERIFY(start(w));
                // The handler first makes five valid changes (verbose, word colouring, full
                // interface, CpuAdd 5, spin box ud03 set to 9) and then spoils one field, so the
                // check shows that one bad field blocks every change.
                watcher.expect(QStringLiteral("FOptions"), [&](QWidget* d) {
                    child<QCheckBox>(d, "cbVerbose")->setChecked(true);
                    child<QCheckBox>(d, "cbColorerMots")->setChecked(true);
                    child<QRadioButton>(d, "rbInterfaceComplet")->setChecked(true);
                    child<QLineEdit>(d, "edCpuAdd")->setText(QStringLiteral("5"));
                    child<QSpinBox>(d, "ud03")->setValue(9);
                    // cbUrlAideEnLigne is an editable combo box and takes edit text; every other
                    // field here is a line edit.
                    if (auto* combo = d->findChild<QComboBox*>(QString::fromLatin1(c.field)))
                        combo->setEditText(u(c.text));
                    else
                        child<QLineEdit>(d, c.field)->setText(u(c.text));
                    // OK is pressed once the watcher is free to answer the box;
                    // the dialog is looked at after the box.
                    watcher.expect(QString::fromLatin1(c.box), [&stayedOpen, d](QWidget* box) {
                        // Ok dismisses the box; the zero-delay timer runs once control returns to
                        // the event loop, so visibility is read after the dialog has finished
                        // handling the refusal, and reject() then ends optionsGenerales.
                        static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
                        QTimer::singleShot(0, d, [&stayedOpen, d] {
                            stayedOpen = d->isVisible();
                            static_cast<QDialog*>(d)->reject();
                        });
                    });
                    QTimer::singleShot(0, d, [d] { pressOk(d); });
                });
                // Runs the options dialog modally; it returns only after the timer lambda above
                // rejects it.
                w.optionsGenerales();
                // The field name is the failure message, so a failing case names the control it
                // spoiled.
                QVERIFY2(watcher.seen().contains(QString::fromLatin1(c.box)), c.field);
                QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(watcher.unexpected().join(u(","))));
                // Six visible tabs mean the rbInterfaceComplet choice was not applied either.
                QCOMPARE(visibleTabs(w), 6);  // still the beginner interface
                w.close();
            }
            // True only if the dialog was still visible after the refusal, so a bad field keeps
            // the dialog open rather than closing it.
            QVERIFY2(stayedOpen, c.field);
            struct Stored {
                const char* key;
                const char* value;
            };
            // These are the values after clearSettings, so none of the five valid changes reached
            // the store; for example CpuAdd stays 1 rather than 5, and the fourth TabPoints entry
            // stays 1 although ud03 was set to 9.
            const Stored stored[] = {
                {"Paramètres/verbose", "0"},
                {"Paramètres/colorerMots", "0"},
                {"Paramètres/InterfaceSimple", "1"},
                {"Paramètres/CpuAdd", "1"},
                {"Paramètres/MainVar", "200003"},
                {"Paramètres/StackSz", "128"},
                {"Paramètres/TabPoints", "0,0,1,1,2,3,5,11,11,11,11,11,11,11,11"},
                {"Aide/UrlDictionnaire", "https://fr.wiktionary.org/wiki/"},
            };
            // The failure message gives the key, the spoiled field and the value actually stored.
            for (const Stored& s : stored)
                QVERIFY2(TestEnv::get(u(s.key)) == u(s.value),
                         qPrintable(u("%1 after %2: %3").arg(u(s.key), u(c.field), TestEnv::get(u(s.key)))));
        }
    }

    // Stores two dictionaries, with DicoNbre 2 and entries Dico1 and Dico2, so DicoList shows a
    // and b in that order.
    void validOptionsApplied() {
        TestEnv::set(QStringLiteral("Fichier/DicoNbre"), QStringLiteral("2"));
        TestEnv::set(QStringLiteral("Fichier/Dico1"), a);
        TestEnv::set(QStringLiteral("Fichier/Dico2"), b);
        {
            qor::FQOR w;
            ModalWatcher watcher;
            QVERIFY(start(w));
            QStringList listed;
            watcher.expect(QStringLiteral("FOptions"), [&](QWidget* d) {
                auto* list = child<QListWidget>(d, "DicoList");
                for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
                child<QCheckBox>(d, "cbVerbose")->setChecked(true);
                child<QCheckBox>(d, "cbColorerMots")->click();
                // Selecting row 1 makes the colour chosen below belong to dictionary b, which is
                // stored as Couleur2.
                list->setCurrentRow(1);
                child<QRadioButton>(d, "rbInterfaceComplet")->setChecked(true);
                // The surrounding spaces are dropped, because the stored value below is exactly
                // 300007.
                child<QLineEdit>(d, "edMainVar")->setText(QStringLiteral(" 300007 "));
                child<QLineEdit>(d, "edCpuAdd")->setText(QStringLiteral("3"));
                // Changes the last TabPoints entry from 11 to 20, as the expected stored string
                // shows.
                child<QSpinBox>(d, "ud15")->setValue(20);
                child<QComboBox>(d, "cbUrlAideEnLigne")->setCurrentIndex(1);
                // The colour dialog opens once the watcher is free to answer it.
                watcher.expect(QStringLiteral("ColorDialog"), [d](QWidget* c) {
                    static_cast<QColorDialog*>(c)->setCurrentColor(QColor(0, 0, 255));
                    static_cast<QDialog*>(c)->accept();
                    QTimer::singleShot(0, d, [d] { pressOk(d); });
                });
                // The click is deferred so the options dialog is already shown and this handler
                // has returned before the colour dialog opens.
                QTimer::singleShot(0, d, [d] { child<QPushButton>(d, "bCouleur")->click(); });
            });
            w.optionsGenerales();
            QVERIFY(watcher.unexpected().isEmpty());
            // No expectation is left waiting, so both the options dialog and the colour dialog
            // appeared.
            QVERIFY(!watcher.pending());
            // DicoList was read before any change, so this checks the listed paths against the
            // stored Dico1 and Dico2.
            QCOMPARE(listed, QStringList({a, b}));
            QCOMPARE(visibleTabs(w), 13);
            w.close();
        }
        struct Stored {
            const char* key;
            QString value;
        };
        // QColor(0, 0, 255) puts 255 in the high byte of the BGR form, giving 0xFF0000 (16711680);
        // std::int32_t turns 0xFF000008 into a negative number, which is how the untouched first
        // colour appears in the store.
        const Stored stored[] = {
            {"Paramètres/verbose", u("1")},
            {"Paramètres/colorerMots", u("1")},
            {"Paramètres/InterfaceSimple", u("0")},
            {"Paramètres/MainVar", u("300007")},
            {"Paramètres/CpuAdd", u("3")},
            {"Paramètres/TabPoints", u("0,0,1,1,2,3,5,11,11,11,11,11,11,11,20")},
            {"Fichier/Couleur2", QString::number(0xFF0000)},  // blue in the stored BGR form
            {"Fichier/Couleur1", QString::number(std::int32_t(0xFF000008))},
            {"Aide/UrlDictionnaire", qor::definitionSites()[1]},
        };
        for (const Stored& s : stored)
            QVERIFY2(TestEnv::get(u(s.key)) == s.value, qPrintable(u("%1: %2").arg(u(s.key), TestEnv::get(u(s.key)))));
    }

    // Starts in the full interface on the Masque tab with rbGauche and cbOrdre set; switching to
    // the beginner interface must move to Inclus, check rbAucune and rbApplication, clear cbOrdre
    // and leave six tabs.
    void beginnerResetsNeutralChoices() {
        TestEnv::set(QStringLiteral("Paramètres/InterfaceSimple"), QStringLiteral("0"));
        TestEnv::set(QStringLiteral("Onglets/rbLgidem"), QStringLiteral("0"));
        TestEnv::set(QStringLiteral("Onglets/rbMasque"), QStringLiteral("1"));
        qor::FQOR w;
        ModalWatcher watcher;
        QVERIFY(start(w));
        w.selectTag(qor::tagMasque);
        child<QRadioButton>(&w, "rbGauche")->setChecked(true);
        child<QCheckBox>(&w, "cbOrdre")->setChecked(true);
        // rbInjection is checked before the dialog opens, so rbApplication being checked
        // afterwards shows a reset rather than the starting state.
        QVERIFY(child<QRadioButton>(&w, "rbInjection")->isChecked());
        watcher.expect(QStringLiteral("FOptions"), [](QWidget* d) {
            // The dialog opens on the full interface because InterfaceSimple was stored as 0.
            QVERIFY(child<QRadioButton>(d, "rbInterfaceComplet")->isChecked());
            child<QRadioButton>(d, "rbInterfaceSimple")->setChecked(true);
            pressOk(d);
        });
        w.optionsGenerales();
        QCOMPARE(w.activeTag(), int(qor::tagInclus));
        QVERIFY(child<QRadioButton>(&w, "rbAucune")->isChecked());
        QVERIFY(child<QRadioButton>(&w, "rbApplication")->isChecked());
        QVERIFY(!child<QCheckBox>(&w, "cbOrdre")->isChecked());
        QCOMPARE(visibleTabs(w), 6);
        QVERIFY(watcher.unexpected().isEmpty());
    }

    // Builds the dialog directly with 52 dictionary paths; bCouleur is enabled only when word
    // colouring is on and the selected row is below 50, as rows 49 and 50 show.
    void colourButtonState() {
        QStringList dicos;
        for (int i = 1; i <= 52; ++i) dicos << QStringLiteral("/dicos/d%1.qor").arg(i);
        struct Case {
            bool colour;
            int row;  // -1: nothing selected
            bool enabled;
        };
        const Case cases[] = {{false, 0, false}, {true, 0, true},   {true, -1, false},
                              {true, 49, true},  {true, 50, false}, {false, 49, false}};
        for (const Case& c : cases) {
            qor::OptionsValues values;
            // Every entry of colours gets the same value, so each row starts with a known colour.
            values.colours.fill(0xFF000008);
            values.colorerMots = c.colour;
            values.urlDictionnaire = qor::definitionSites()[0];
            // No text pane is passed, and the 52 paths are never opened by this test.
            qor::OptionsDialog dialog(values, dicos, nullptr);
            auto* list = child<QListWidget>(&dialog, "DicoList");
            if (c.row >= 0) list->setCurrentRow(c.row);
            QVERIFY2(child<QPushButton>(&dialog, "bCouleur")->isEnabled() == c.enabled,
                     qPrintable(QStringLiteral("colour %1 row %2").arg(c.colour).arg(c.row)));
            dialog.setDictionaryColour(Qt::red);  // ignored beyond the 50 colours
            // Beyond row 49 the item keeps the palette's window text colour; within rows 0 to 49
            // it turns red; no colour is checked for the unselected case or with colouring off.
            if (c.colour && c.row >= 50)
                QCOMPARE(list->item(c.row)->foreground().color(), dialog.palette().color(QPalette::WindowText));
            if (c.colour && c.row >= 0 && c.row < 50)
                QCOMPARE(list->item(c.row)->foreground().color(), QColor(Qt::red));
        }
    }

    // Trying a display font shows it on the pane; Cancel of the font dialog,
    // or of the options dialog, puts the previous one back.
    void fontPreview() {
        // The pane is handed to the dialog as the widget whose font is previewed.
        QTextEdit pane;
        QFont original(QStringLiteral("DejaVu Sans"));
        original.setPointSize(11);
        pane.setFont(original);
        QFont tried(QStringLiteral("DejaVu Serif"));
        tried.setPointSize(24);
        qor::OptionsValues values;
        values.urlDictionnaire = qor::definitionSites()[0];
        values.screenFont.font = original;
        // Runs once cancelling the font dialog and once accepting it, each time with a fresh
        // options dialog built from the same values.
        for (bool keepInFontDialog : {false, true}) {
            qor::OptionsDialog dialog(values, {}, &pane);
            dialog.show();
            ModalWatcher watcher;
            QFont during;
            // during is read while the font dialog is still open, after setCurrentFont, so it
            // shows whether the pane previews the font straight away.
            watcher.expect(QStringLiteral("FontDialog"), [&](QWidget* f) {
                static_cast<QFontDialog*>(f)->setCurrentFont(tried);
                during = pane.font();
                keepInFontDialog ? static_cast<QDialog*>(f)->accept() : static_cast<QDialog*>(f)->reject();
            });
            child<QPushButton>(&dialog, "bChangePoliceEcran")->click();
            QCOMPARE(during.family(), tried.family());
            QCOMPARE(pane.font().family(), keepInFontDialog ? tried.family() : original.family());
            QCOMPARE(child<QLineEdit>(&dialog, "edPoliceEcranNom")->text(),
                     keepInFontDialog ? tried.family() : original.family());
            // The point size of the accepted font, 24, shows in the height field.
            if (keepInFontDialog) QCOMPARE(child<QLineEdit>(&dialog, "edPoliceEcranH")->text(), QStringLiteral("24"));
            // Cancelling the options dialog puts the original family back on the pane even when
            // the font dialog was accepted.
            dialog.reject();
            QCOMPARE(pane.font().family(), original.family());
            QVERIFY(watcher.unexpected().isEmpty());
        }
    }

    // Starts with every point value at 4, which ud07 shows, then the Boggle button must replace
    // them with zavhost::defaultBogglePoints.
    void boggleStandardPoints() {
        qor::OptionsValues values;
        values.urlDictionnaire = qor::definitionSites()[0];
        values.tabPoints.fill(4);
        qor::OptionsDialog dialog(values, {}, nullptr);
        QCOMPARE(child<QSpinBox>(&dialog, "ud07")->value(), 4);
        child<QPushButton>(&dialog, "bBoggleValeurs")->click();
        dialog.accept();
        auto standard = zavhost::defaultBogglePoints();
        qor::OptionsValues out = dialog.values();
        // std::equal walks the length of standard, so tabPoints must hold at least that many
        // entries; entry 7 of the standard table is 11.
        QVERIFY(std::equal(standard.begin(), standard.end(), out.tabPoints.begin()));
        QCOMPARE(out.tabPoints[7], 11);
    }
};

// QTEST_MAIN creates the application and runs the slots in order; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(OptionsTest)
#include "qor_options_test.moc"
