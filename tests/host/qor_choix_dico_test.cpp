// The dictionary choice dialog: adding without duplicates, removing, the load
// order, the buttons' states, dragging files between the two lists, loading
// through the engine, the stored choice, and the kind kept only when the load
// succeeded.
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

#include "choix_dico.h"
#include "qor_test_support.h"

using namespace qortest;

namespace {

// Texts of the rows in row order, so a list's content and order are compared in one QCOMPARE.
QStringList items(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

}  // namespace

class ChoixDicoTest : public QObject {
    Q_OBJECT
    TestEnv env;
    // Full paths answered by env.words; the chosen list shows such paths, while the folder list
    // shows bare file names.
    QString a, b, c;

private slots:
    void initTestCase() {
        a = env.words(QStringLiteral("a.txt"), {"CHAT", "CHIEN"});
        b = env.words(QStringLiteral("b.txt"), {"LOUP", "NICHE"});
        c = env.words(QStringLiteral("c.qor.txt"), {"POULE"});
        // notes.md lies in the same folder so that buttonsAndOrder can check that the folder list
        // leaves it out.
        env.words(QStringLiteral("notes.md"), {"X"});
        TestEnv::clearSettings();
        TestEnv::quietStart();
        // With the settings cleared, a window's first start loads this default: a alone, 2 words,
        // which loadAndStore expects before choosing.
        qputenv("QOR_DICO_DEFAUT", a.toUtf8());
    }

    void buttonsAndOrder() {
        qor::ChoixDico dialog(false, {}, 0);
        dialog.setFolder(env.path(QString()));
        auto* src = child<QListWidget>(&dialog, "SrcList");
        auto* dst = child<QListWidget>(&dialog, "DstList");
        auto* ok = child<QDialogButtonBox>(&dialog, "")->button(QDialogButtonBox::Ok);
        // Bare names in sorted order, notes.md excluded; with nothing chosen, OK and the remove
        // button start disabled.
        QCOMPARE(items(src),
                 QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.qor.txt")}));
        QVERIFY(!ok->isEnabled());
        QVERIFY(!child<QPushButton>(&dialog, "ExcludeBtn")->isEnabled());
        src->item(1)->setSelected(true);
        // Row 1 is b.txt; the second include finds it already chosen and adds nothing.
        dialog.include();
        dialog.include();  // no duplicate
        QCOMPARE(items(dst), QStringList({b}));
        QVERIFY(ok->isEnabled());
        // includeAll appends the other files in folder order after b, skipping b.
        dialog.includeAll();
        QCOMPARE(items(dst), QStringList({b, a, env.path(QStringLiteral("c.qor.txt"))}));
        dst->clearSelection();
        // Moving the second item up puts a first with its selection kept, which disables the up
        // button at the top.
        dst->item(1)->setSelected(true);
        QVERIFY(child<QToolButton>(&dialog, "sbUp")->isEnabled());
        dialog.moveUp();
        QCOMPARE(items(dst).first(), a);
        QVERIFY(dst->item(0)->isSelected());
        QVERIFY(!child<QToolButton>(&dialog, "sbUp")->isEnabled());
        // Two steps down take a from the top of three items to the bottom; exclude then removes
        // it.
        dialog.moveDown();
        dialog.moveDown();
        QCOMPARE(items(dst).last(), a);
        dialog.exclude();
        QCOMPARE(items(dst), QStringList({b, env.path(QStringLiteral("c.qor.txt"))}));
        dialog.excludeAll();
        QVERIFY(items(dst).isEmpty());
        QVERIFY(!ok->isEnabled());
    }

    // Files dragged from the folder's files onto the chosen list are added as
    // by ">", and dragged back they are removed as by "<"; a list takes no
    // drop of its own items nor of anything else.
    void dragBetweenLists() {
        qor::ChoixDico dialog(false, {}, 0);
        dialog.setFolder(env.path(QString()));
        auto* src = child<QListWidget>(&dialog, "SrcList");
        auto* dst = child<QListWidget>(&dialog, "DstList");
        auto* ok = child<QDialogButtonBox>(&dialog, "")->button(QDialogButtonBox::Ok);
        // Selects the rows and asks the list's own model for their drag data, as a real drag would
        // carry; the caller owns the result.
        auto dragged = [](QListWidget* from, std::vector<int> rows) {
            from->clearSelection();
            QModelIndexList indexes;
            for (int r : rows) {
                from->item(r)->setSelected(true);
                indexes << from->model()->index(r, 0);
            }
            return std::unique_ptr<QMimeData>(from->model()->mimeData(indexes));
        };
        // A drop counts only if both the enter event and the drop event at the viewport's centre
        // are accepted.
        auto drop = [](QListWidget* onto, QMimeData* data) {
            QPoint at = onto->viewport()->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(onto->viewport(), &enter);
            QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(onto->viewport(), &event);
            return enter.isAccepted() && event.isAccepted();
        };
        // Steps run in order, each starting from the previous step's chosen list; each checks
        // acceptance, the chosen list, and that OK is enabled just when that list is not empty.
        struct Step {
            QListWidget* from;
            std::vector<int> rows;
            QListWidget* onto;
            bool accepted;
            QStringList chosen;
        } steps[] = {
            {src, {0, 1}, dst, true, {b, a}},  // as ">": from the last selected to the first
            {src, {0}, dst, true, {b, a}},     // no duplicate
            {src, {2}, src, false, {b, a}},    // onto its own list
            {dst, {0}, dst, false, {b, a}},   {dst, {1}, src, true, {b}},  // back to the folder: removed
            {dst, {0}, src, true, {}},
        };
        for (const Step& s : steps) {
            std::unique_ptr<QMimeData> data = dragged(s.from, s.rows);
            QCOMPARE(drop(s.onto, data.get()), s.accepted);
            QCOMPARE(items(dst), s.chosen);
            QCOMPARE(ok->isEnabled(), !s.chosen.isEmpty());
        }
        // Plain text naming a chosen file is no list item drag and must be refused, leaving the
        // list empty.
        QMimeData text;
        text.setText(a);
        QVERIFY(!drop(dst, &text));
        QVERIFY(items(dst).isEmpty());
    }

    // OK loads the chosen list in its order; the next start loads it again.
    void loadAndStore() {
        {
            qor::FQOR w;
            QVERIFY(start(w));
            QCOMPARE(w.engine()->GetDicWCount(), 2);
            ModalWatcher watcher;
            // Registered before the call that opens the dialog modally; the watcher runs the
            // handler on it, and pending() afterwards proves it appeared.
            watcher.expect(QStringLiteral("FChoixDico"), [this](QWidget* d) {
                auto* dialog = static_cast<qor::ChoixDico*>(d);
                QCOMPARE(items(child<QListWidget>(d, "DstList")), QStringList({a}));
                QCOMPARE(child<QLabel>(d, "DstLabel")->text(), QStringLiteral("Dictionnaires choisis (2 mots)"));
                dialog->setFolder(env.path(QString()));
                // Row 1 of the folder list is b.txt; adding it gives a then b, 4 words once OK
                // loads them.
                child<QListWidget>(d, "SrcList")->item(1)->setSelected(true);
                dialog->include();
                dialog->accept();
            });
            w.choisirDictionnaires(false);
            QVERIFY(!watcher.pending());
            QCOMPARE(w.engine()->GetDicWCount(), 4);
            w.close();
        }
        // The inner block destroys the window before the stored choice is read: the count, then
        // each path in load order; a fresh start then loads that choice back.
        QCOMPARE(TestEnv::get(QStringLiteral("Fichier/DicoNbre")), QStringLiteral("2"));
        QCOMPARE(TestEnv::get(QStringLiteral("Fichier/Dico1")), a);
        QCOMPARE(TestEnv::get(QStringLiteral("Fichier/Dico2")), b);
        qor::FQOR again;
        QVERIFY(start(again));
        QCOMPARE(again.engine()->GetDicWCount(), 4);
        again.close();
    }

    // Phonetic dictionaries start from an empty list; a failed load keeps the
    // alphabetic kind and dictionaries, so the next start still works.
    void failedLoadKeepsKind() {
        {
            // Runs after loadAndStore, as slots run in declaration order, so a and b are the
            // stored alphabetic dictionaries, 4 words.
            qor::FQOR w;
            QVERIFY(start(w));
            ModalWatcher watcher;
            watcher.expect(QStringLiteral("FChoixDico"), [this](QWidget* d) {
                // Though alphabetic files are stored, the phonetic dialog opens with an empty
                // chosen list.
                QVERIFY(items(child<QListWidget>(d, "DstList")).isEmpty());
                QCOMPARE(d->windowTitle(), QStringLiteral("Choix des dictionnaires phonétiques"));
                // A missing file is put straight into the chosen list, bypassing include, so that
                // the engine's load fails.
                child<QListWidget>(d, "DstList")->addItem(env.path(QStringLiteral("absent.por")));
                static_cast<QDialog*>(d)->accept();
            });
            watcher.expectBox(QStringLiteral("msgMoteur"), QMessageBox::Ok);  // the engine's load error
            w.choisirDictionnaires(true);
            // After the failure the earlier dictionaries are still loaded, 4 words.
            QVERIFY(w.engine()->isDicoOK());
            QCOMPARE(w.engine()->GetDicWCount(), 4);
            auto* menu = child<QMenu>(&w, "MenuFichier");
            // Emitting aboutToShow by hand lets the menu refresh its check marks as before a real
            // opening.
            emit menu->aboutToShow();
            for (QAction* act : menu->actions())
                if (act->objectName() == QStringLiteral("menuDictionnairesAlphabetiques")) QVERIFY(act->isChecked());
            w.close();
        }
        // The stored kind stays alphabetic, and a new start raises no dialog the watcher did not
        // expect.
        QCOMPARE(TestEnv::get(QStringLiteral("Fichier/isTypeP")), QStringLiteral("0"));
        ModalWatcher watcher;
        qor::FQOR again;
        QVERIFY(start(again));
        QVERIFY(watcher.unexpected().isEmpty());
        again.close();
    }
};

QTEST_MAIN(ChoixDicoTest)
#include "qor_choix_dico_test.moc"
