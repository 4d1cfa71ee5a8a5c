// The script tab of the desktop program, driven as a user would: the line
// commands, the caption and its modified mark, new/open/save/save as with
// their encodings, the recent scripts across a restart, go to line, dropped
// files, runs of a script or of a selection, a script's questions answered,
// refused and cancelled, a pause continued, an interruption, and RUNCLOSE.
#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QUrl>

#include "qor_test_support.h"
#include "script_editor.h"

using namespace qortest;

namespace {

// Written to mots.txt once; the selection tests only use CHAT, CHIEN and LOUP from it.
const std::vector<std::string> kWords = {"CHAT", "CHIEN", "LOUP", "NICHE", "POULE"};
// Stored in Dernier/Onglet before each window starts, and checked again in the settings a RUNCLOSE
// run writes.
constexpr int kScriptPage = 12;  // index of the script tab

// Returns an empty array when the file cannot be opened, so a comparison with the expected bytes
// fails instead of aborting.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// qFatal ends the whole run, since every later step depends on the file; the QFile closes, and so
// flushes, at the end of the scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

// Answers a file dialog with this path.
ModalWatcher::Answer chooseFile(const QString& path) {
    // Expects the Qt widget file dialog, whose name field is called fileNameEdit; accept is
    // invoked by name through the meta-object system.
    return [path](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(w, "accept");
    };
}

ModalWatcher::Answer cancelDialog() {
    // The cast assumes the watched window is a QDialog.
    return [](QWidget* w) { static_cast<QDialog*>(w)->reject(); };
}

// Selects editor lines first..last (from 0), their line ends included.
void selectLines(QPlainTextEdit* editor, int first, int last) {
    // The anchor sits at the start of line first and the position at the start of line last+1. For
    // "un\ndeux\ntrois" with 0..1, the selection is "un\ndeux\n". Every caller leaves at least one
    // line after last.
    QTextDocument* doc = editor->document();
    QTextCursor c(doc->findBlockByNumber(first));
    c.setPosition(doc->findBlockByNumber(last + 1).position(), QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
}

void putCaret(QPlainTextEdit* editor, int line) {
    // A cursor made from a block sits at that line's start with no selection.
    editor->setTextCursor(QTextCursor(editor->document()->findBlockByNumber(line)));
}

// Counts from 0, like the block numbers.
int caretLine(QPlainTextEdit* editor) { return editor->textCursor().blockNumber(); }

}  // namespace

// Each slot builds its own window after init() has reset the settings; env keeps the temporary
// files, and dico holds the path of the word file written once.
class ScriptTab : public QObject {
    Q_OBJECT
    TestEnv env;
    QString dico;

    // Runs the editor's script (or selection) and waits for the window to be idle.
    static bool run(qor::FQOR& w, int ms = 20000) {
        // Returns false only on a timeout; the spy is made before chercher() so a run that ends
        // during the call is still seen.
        QSignalSpy done(&w, &qor::FQOR::searchFinished);
        w.chercher();
        return done.count() > 0 || done.wait(ms);
    }
    static QString log(qor::FQOR& w) { return child<QPlainTextEdit>(&w, "mLog")->toPlainText(); }
    static QPlainTextEdit* editor(qor::FQOR& w) { return child<QPlainTextEdit>(&w, "mZAV"); }
    // Builds a failure message: the unexpected windows separated by commas, then '|' and every
    // text the watcher saw.
    static QString unexpected(const ModalWatcher& watcher) {
        return watcher.unexpected().join(QLatin1Char(',')) + QLatin1Char('|') +
               watcher.seenTexts().join(QLatin1Char('|'));
    }

private slots:
    // The dictionary file is written once; init() points QOR_DICO_DEFAUT at it again before each
    // slot.
    void initTestCase() { dico = env.words(QStringLiteral("mots.txt"), kWords); }

    // Every window starts in the expert interface on the script tab.
    void init() {
        // Runs before each slot. Clearing first keeps the recent scripts and sizes from one slot
        // out of the next; within a slot they do carry over between windows.
        TestEnv::clearSettings();
        TestEnv::quietStart();
        TestEnv::set(QStringLiteral("Paramètres/InterfaceSimple"), QStringLiteral("0"));
        TestEnv::set(QStringLiteral("Dernier/Onglet"), QString::number(kScriptPage));
        qputenv("QOR_DICO_DEFAUT", dico.toUtf8());
    }

    void lineCommandsOnText() {
        struct Case {
            const char* command;
            const char* in;
            const char* out;  // nullptr: nothing changes
        };
        // Worked cases: "////x" loses only one "//"; "   x" loses exactly two spaces; "  a\nb\n"
        // is refused as a whole because one line lacks two spaces.
        const Case cases[] = {
            {"comment", "a\nb\n", "//a\n//b\n"},
            {"comment", "//a\nb", "a\n//b"},
            {"comment", "////x", "//x"},
            {"comment", "", ""},
            {"indent", "a\nb\n", "  a\n  b\n"},
            {"indent", "a\n\nb", "  a\n  \n  b"},
            {"indent", "x", "  x"},
            {"unindent", "  a\n  b\n", "a\nb\n"},
            {"unindent", "  a\nb\n", nullptr},
            {"unindent", "a\n  b\n", nullptr},
            {"unindent", "  a\n  \n  b", "a\n\n  b"},  // a short line ends the work, the rest stays
            {"unindent", "  a\n  b", "a\nb"},
            {"unindent", "   x", " x"},
            {"word", "(Anagramme", "Anagramme"},
            {"word", "12", "2"},
            {"word", "éte", "te"},
            {"word", "x", "x"},
            {"word", ".", "."},
        };
        for (const Case& c : cases) {
            QString in = QString::fromUtf8(c.in);
            std::optional<QString> got;
            QString command = QString::fromLatin1(c.command);
            if (command == QStringLiteral("comment"))
                got = qor::toggleComment(in);
            else if (command == QStringLiteral("indent"))
                got = qor::indent(in);
            else if (command == QStringLiteral("unindent"))
                got = qor::unindent(in);
            else
                got = qor::trimWordStart(in);
            // nullptr expects an empty optional; otherwise the optional is compared with the text,
            // and that comparison is false when the optional is empty.
            bool same = c.out == nullptr ? !got.has_value() : got == QString::fromUtf8(c.out);
            // An empty result is printed as "<unchanged>".
            QVERIFY2(same, qPrintable(command + QStringLiteral(" of [") + in + QStringLiteral("] gave [") +
                                      got.value_or(QStringLiteral("<unchanged>")) + QLatin1Char(']')));
        }
    }

    void recentListOrder() {
        // Index 0 is the newest entry: after s1..s3 the order is s3, s2, s1. Adding s1 again
        // leaves it at index 2.
        qor::RecentScripts recent;
        for (int i = 1; i <= 3; ++i) recent.add(QStringLiteral("s%1.zav").arg(i));
        recent.add(QStringLiteral("s1.zav"));  // already listed: keeps its place
        QCOMPARE(recent.at(0), QStringLiteral("s3.zav"));
        QCOMPARE(recent.at(2), QStringLiteral("s1.zav"));
        // Seventeen distinct names are added in all: s17 ends up at index 0 and s2 at index 15, so
        // the list keeps sixteen and the oldest one falls out.
        for (int i = 4; i <= 17; ++i) recent.add(QStringLiteral("s%1.zav").arg(i));
        QCOMPARE(recent.at(0), QStringLiteral("s17.zav"));
        QCOMPARE(recent.at(15), QStringLiteral("s2.zav"));  // s1, the oldest, was pushed out
        // s2 is already listed, so adding it again does not move it ahead of s17.
        recent.add(QStringLiteral("s2.zav"));
        QCOMPARE(recent.at(0), QStringLiteral("s17.zav"));
    }

    // Typing marks the script modified in the caption; the comment toggle walks
    // down the lines and, pressed again after moving back up, restores a line;
    // Ctrl+arrows indent and unindent the caret's line.
    void editorCommandsAndCaption() {
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        // init() stored the script tab's index, so the window opens on it.
        QCOMPARE(w.activeTag(), int(qor::tagZAV));
        QCOMPARE(w.windowTitle(), QStringLiteral("Verbolune - (Nouveau)"));
        QPlainTextEdit* ed = editor(w);
        ed->setFocus();
        // keyClicks sends real key events, which mark the script modified; the caption gains a
        // trailing '*'.
        QTest::keyClicks(ed, QStringLiteral("a = 1"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Verbolune - (Nouveau)*"));
        ed->setPlainText(QStringLiteral("un\ndeux\ntrois"));
        putCaret(ed, 0);
        auto* comment = child<QPushButton>(&w, "bComment");
        comment->click();
        comment->click();
        QCOMPARE(ed->toPlainText(), QStringLiteral("//un\n//deux\ntrois"));
        QCOMPARE(caretLine(ed), 2);
        // Back on a commented line, the same toggle removes its "//".
        putCaret(ed, 1);
        comment->click();
        QCOMPARE(ed->toPlainText(), QStringLiteral("//un\ndeux\ntrois"));
        putCaret(ed, 2);
        // Ctrl+Right adds two spaces to the caret's line, and Ctrl+Left below removes them again.
        QTest::keyClick(ed, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(ed->toPlainText(), QStringLiteral("//un\ndeux\n  trois"));
        putCaret(ed, 2);
        QTest::keyClick(ed, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(ed->toPlainText(), QStringLiteral("//un\ndeux\ntrois"));
        selectLines(ed, 0, 1);
        child<QPushButton>(&w, "bIndent")->click();
        QCOMPARE(ed->toPlainText(), QStringLiteral("  //un\n  deux\ntrois"));
        // After indenting, the selection still covers both lines; selectedText() reports each line
        // end as U+2029, the paragraph separator.
        QCOMPARE(ed->textCursor().selectedText(), QStringLiteral("  //un\u2029  deux\u2029"));
        // With a selection, Ctrl+/ puts "//" in front of each selected line, before its
        // indentation.
        QTest::keyClick(ed, Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(ed->toPlainText(), QStringLiteral("//  //un\n//  deux\ntrois"));
        // A double click keeps the word from its first letter A..Z on.
        ed->setPlainText(QStringLiteral("x = 12abc + 1"));
        QTextCursor at(ed->document());
        // Position 7 falls between the 'a' and the 'b' of "12abc"; the double click drops the
        // leading digits and keeps "abc".
        at.setPosition(7);
        QTest::mouseDClick(ed->viewport(), Qt::LeftButton, Qt::NoModifier, ed->cursorRect(at).center());
        // QTRY_COMPARE retries until the selection made by the click's events is in place.
        QTRY_COMPARE(ed->textCursor().selectedText(), QStringLiteral("abc"));
        QVERIFY(watcher.unexpected().isEmpty());
        // Registered before close(), which asks about the modified script modally; No lets the
        // window close.
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
        w.close();
    }

    // Go to line: a number puts the caret on that line (clamped to the script)
    // and the label follows; a text that is no number moves nothing.
    void gotoLine() {
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        QPlainTextEdit* ed = editor(w);
        ed->setPlainText(QStringLiteral("a\nb\nc\nd"));
        auto* field = child<QLineEdit>(&w, "edGotoLine");
        auto* label = child<QLabel>(&w, "lPositionSaisie");
        struct Case {
            const char* typed;
            int line;  // from 1
        };
        const Case cases[] = {{"3", 3}, {"99", 4}, {"0", 1}, {"-5", 1}, {" 2 ", 2}};
        for (const Case& c : cases) {
            field->setText(QString::fromLatin1(c.typed));
            child<QPushButton>(&w, "bGotoLine")->click();
            QVERIFY2(caretLine(ed) == c.line - 1, c.typed);
            QCOMPARE(label->text(), QStringLiteral("Ligne %1 / 4").arg(c.line));
        }
        // The box answers the text that is no number; Return in the field also triggers the jump.
        watcher.expectBox(QStringLiteral("msgEntierInvalide"), QMessageBox::Ok);
        field->setText(QStringLiteral("trois"));
        QTest::keyClick(field, Qt::Key_Return);
        // Waits until the watcher has answered every expected window, so the box has closed before
        // the checks.
        QVERIFY(QTest::qWaitFor([&] { return !watcher.pending(); }, 5000));
        QCOMPARE(caretLine(ed), 1);
        QVERIFY(watcher.seenTexts().contains(QStringLiteral("'trois' n'est pas une valeur entière correcte")));
        QVERIFY(watcher.unexpected().isEmpty());
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
        w.close();
    }

    // The log pane keeps the last 1000 lines; a line end sent with a text
    // makes no empty line.
    void logKeepsLastLines() {
        qor::ScriptEditor editor;
        for (int i = 1; i <= 1005; ++i) editor.appendLog(QStringLiteral("ligne %1\r\n").arg(i));
        QTextDocument* doc = editor.log()->document();
        QCOMPARE(doc->blockCount(), 1000);
        QCOMPARE(doc->firstBlock().text(), QStringLiteral("ligne 6"));
        QCOMPARE(doc->lastBlock().text(), QStringLiteral("ligne 1005"));
    }

    // A new script saved under a name without extension gets ".zav", CP1252 and
    // CRLF; a UTF-8 script is written back as UTF-8; "Nouveau" asks before
    // losing changes and Cancel keeps them.
    void saveAndOpen() {
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        qor::ScriptEditor* se = w.scriptEditor();
        editor(w)->setPlainText(QStringLiteral("Message(\"été\")\nMessage(\"fin\")"));
        QString base = env.path(QStringLiteral("premier"));
        // Registered before enregistrer(), which shows the name dialog modally for a script that
        // has never been saved.
        watcher.expect(QStringLiteral("OpenDialogZAV"), chooseFile(base));
        QVERIFY(se->enregistrer());  // never saved: asks for a name
        QString path = base + QStringLiteral(".zav");
        QCOMPARE(se->path(), path);
        // The expected bytes are the script in CP1252 with a CRLF after every line, the last one
        // included.
        QCOMPARE(readAll(path), QByteArray("Message(\"\xE9t\xE9\")\r\nMessage(\"fin\")\r\n"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Verbolune - ") + path);
        QVERIFY(log(w).contains(QStringLiteral("Script %1 enregistré").arg(path)));

        editor(w)->appendPlainText(QStringLiteral("// encore"));
        QVERIFY(w.windowTitle().endsWith(QLatin1Char('*')));
        // Cancel makes nouveau() return false and keeps the edited text.
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::Cancel);
        QVERIFY(!se->nouveau());
        QVERIFY(editor(w)->toPlainText().endsWith(QStringLiteral("// encore")));
        // Both boxes are ticked first, so the reset done by nouveau() can be seen.
        child<QCheckBox>(&w, "cbDebug")->setChecked(true);
        child<QCheckBox>(&w, "cbTrier")->setChecked(true);
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
        QVERIFY(se->nouveau());
        QVERIFY(!child<QCheckBox>(&w, "cbDebug")->isChecked());
        QVERIFY(!child<QCheckBox>(&w, "cbTrier")->isChecked());
        QCOMPARE(editor(w)->toPlainText(), QString());
        QCOMPARE(w.windowTitle(), QStringLiteral("Verbolune - (Nouveau)"));
        QVERIFY(log(w).endsWith(QStringLiteral("Nouveau script")));
        // Answering No to the question changes nothing on disk.
        QCOMPARE(readAll(path), QByteArray("Message(\"\xE9t\xE9\")\r\nMessage(\"fin\")\r\n"));

        QString utf8 = env.path(QStringLiteral("utf8.zav"));
        // UTF-8 bytes with one LF and one lone CR; on loading they become two lines with no
        // trailing empty line.
        writeFile(utf8, "Message(\"\xC3\xA9t\xC3\xA9\")\nMessage(\"b\")\r");
        watcher.expect(QStringLiteral("OpenDialogZAV"), chooseFile(utf8));
        QVERIFY(se->ouvrir());
        QCOMPARE(editor(w)->toPlainText(), QStringLiteral("Message(\"été\")\nMessage(\"b\")"));
        QVERIFY(log(w).contains(QStringLiteral("Script %1 chargé").arg(utf8)));
        // The added ō line is saved with the rest as UTF-8, with CRLF ends, and is not refused.
        editor(w)->appendPlainText(QStringLiteral("Message(\"ō\")"));  // CP1252 has no ō
        QVERIFY(se->enregistrer());
        QCOMPARE(readAll(utf8),
                 QByteArray("Message(\"\xC3\xA9t\xC3\xA9\")\r\nMessage(\"b\")\r\nMessage(\"\xC5\x8D\")\r\n"));

        watcher.expectBox(QStringLiteral("msgOuvertureScript"), QMessageBox::Ok);
        // A failed load returns false, keeps the previous path and shows msgOuvertureScript with
        // the path in its text.
        QVERIFY(!se->load(env.path(QStringLiteral("absent.zav"))));
        QCOMPARE(se->path(), utf8);
        QVERIFY(watcher.seenTexts().contains(QStringLiteral("Impossible d'ouvrir le script ZAV : ") +
                                             env.path(QStringLiteral("absent.zav"))));
        QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(unexpected(watcher)));
        w.close();
    }

    // "Save?" answered Yes, then the save dialog cancelled or the file not
    // written: the close stops and the script stays modified.
    void unsavedScriptStopsTheClose() {
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        editor(w)->setPlainText(QStringLiteral("Message(\"garde\")"));
        // Each expectation is registered before close(), which runs the question and then the save
        // dialog modally.
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::Yes);
        watcher.expect(QStringLiteral("OpenDialogZAV"), cancelDialog());
        w.close();
        // Cancelling the save dialog stops the close: the window stays and the script is still
        // modified.
        QVERIFY(w.isVisible());
        QVERIFY(w.scriptEditor()->modified());
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::Yes);
        // The folder "absent" does not exist, so the save fails, msgEcritureImpossible is
        // answered, and the close stops again.
        watcher.expect(QStringLiteral("OpenDialogZAV"), chooseFile(env.path(QStringLiteral("absent/dossier.zav"))));
        watcher.expectBox(QStringLiteral("msgEcritureImpossible"), QMessageBox::Ok);
        w.close();
        QVERIFY(w.isVisible());
        QVERIFY(w.scriptEditor()->modified());
        QCOMPARE(editor(w)->toPlainText(), QStringLiteral("Message(\"garde\")"));
        // pending() being false shows that every expected window appeared and was answered.
        QVERIFY2(watcher.unexpected().isEmpty() && !watcher.pending(), qPrintable(unexpected(watcher)));
        // The last close answers No, and only then does the window go away.
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
        w.close();
        QVERIFY(!w.isVisible());
    }

    // The recent scripts and the script path come back after a restart; a
    // script reopened from the list keeps the order.
    void recentScriptsAcrossRestart() {
        QStringList paths;
        for (const char* name : {"un.zav", "deux.zav", "trois.zav"}) {
            paths << env.path(QString::fromLatin1(name));
            writeFile(paths.last(), QByteArray("Message(\"") + name + "\")\r\n");
        }
        {
            ModalWatcher watcher;
            qor::FQOR w;
            QVERIFY(start(w));
            // Settings were cleared by init(), so the recent list is empty and its menu disabled.
            QVERIFY(!child<QMenu>(&w, "menuReouvrirZAV")->isEnabled());
            // Opened in the order un, deux, trois; closing the window writes the list to the
            // settings.
            for (const QString& p : paths) QVERIFY(w.openScriptInEditor(p));
            QVERIFY(watcher.unexpected().isEmpty());
            w.close();
        }
        // Script0 holds the newest entry (trois), Script2 the oldest (un), and FichierZAV the last
        // script opened.
        QCOMPARE(TestEnv::get(QStringLiteral("Fichier/Script0")), paths[2]);
        QCOMPARE(TestEnv::get(QStringLiteral("Fichier/Script2")), paths[0]);
        QCOMPARE(TestEnv::get(QStringLiteral("Fichier/FichierZAV")), paths[2]);
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        // The second window reloads the last script from FichierZAV.
        QCOMPARE(editor(w)->toPlainText(), QStringLiteral("Message(\"trois.zav\")"));
        auto* menu = child<QMenu>(&w, "menuReouvrirZAV");
        QVERIFY(menu->isEnabled());
        QStringList shown;
        // Only the visible actions count; they show the newest entry first.
        for (QAction* a : menu->actions())
            if (a->isVisible()) shown << a->text();
        QCOMPARE(shown, (QStringList{paths[2], paths[1], paths[0]}));
        // menuScript3 is the third entry, un. Reopening it changes the current path, but trois
        // stays first because a listed script keeps its place.
        child<QAction>(&w, "menuScript3")->trigger();
        QCOMPARE(w.scriptEditor()->path(), paths[0]);
        QCOMPARE(child<QAction>(&w, "menuScript1")->text(), paths[2]);
        QVERIFY(watcher.unexpected().isEmpty());
        w.close();
    }

    // The log pane's height comes back after a restart.
    void logHeightAcrossRestart() {
        for (int round = 0; round < 3; ++round) {
            ModalWatcher watcher;
            qor::FQOR w;
            QVERIFY(start(w));
            auto* splitter = child<QSplitter>(&w, "sZAV");
            // Only round 0 resizes: the log gets 150 pixels and the editor the rest, so the total
            // stays the same. Rounds 1 and 2 check the restored height within 2 pixels, so a
            // window that never touched the splitter still writes the value back.
            if (round == 0) {
                QList<int> sizes = splitter->sizes();
                splitter->setSizes({sizes[0] + sizes[1] - 150, 150});
            }
            QVERIFY2(std::abs(splitter->sizes().value(1) - 150) <= 2,
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(splitter->sizes().value(1))));
            w.close();
        }
        QCOMPARE(TestEnv::get(QStringLiteral("Dernier/SZAV")), QStringLiteral("150"));
    }

    // The five file commands show on the script tab only.
    void menuCommandsOnScriptTabOnly() {
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        const char* names[] = {"menuNouveauZAV", "menuOuvrirZAV", "menuEnregistrerZAV", "menuEnregistrerSousZAV"};
        // Visible on the script tab, hidden once another tab is selected, where the caption also
        // loses its script part.
        for (const char* n : names) QVERIFY2(child<QAction>(&w, n)->isVisible(), n);
        w.selectTag(qor::tagInclus);
        for (const char* n : names) QVERIFY2(!child<QAction>(&w, n)->isVisible(), n);
        QCOMPARE(w.windowTitle(), QStringLiteral("Verbolune"));
        w.close();
    }

    // Several files dropped: only the last counts, only a script, only on the
    // script tab, and not while a run holds the editor.
    void droppedFiles() {
        QString a = env.path(QStringLiteral("a.zav")), b = env.path(QStringLiteral("b.zav"));
        QString text = env.path(QStringLiteral("liste.txt"));
        writeFile(a, "Message(\"a\")\r\n");
        writeFile(b, "Message(\"b\")\r\n");
        writeFile(text, "MOT\r\n");
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        // Sends DragEnter and then Drop synchronously with the same URL list, as a real drag and
        // drop would.
        auto drop = [&](QWidget* target, QStringList files) {
            QMimeData data;
            QList<QUrl> urls;
            for (const QString& f : files) urls << QUrl::fromLocalFile(f);
            data.setUrls(urls);
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        };
        // Of b and a, the last one, a, is opened.
        drop(&w, {b, a});
        QCOMPARE(w.scriptEditor()->path(), a);
        // Dropping on the editor's viewport behaves the same: b is the last one and is opened.
        drop(editor(w)->viewport(), {a, b});
        QCOMPARE(w.scriptEditor()->path(), b);
        // The last file is a .txt, so nothing is opened.
        drop(&w, {a, text});
        QCOMPARE(w.scriptEditor()->path(), b);
        w.selectTag(qor::tagInclus);
        drop(&w, {a});
        QCOMPARE(w.scriptEditor()->path(), b);
        w.selectTag(qor::tagZAV);
        // While held, a drop and openTextInEditor() are both refused and the path stays b.
        w.scriptEditor()->setHeld(true);
        drop(&w, {a});
        QVERIFY(!w.openTextInEditor(QStringLiteral("mots"), QStringLiteral("Message(\"x\")")));
        QCOMPARE(w.scriptEditor()->path(), b);
        w.scriptEditor()->setHeld(false);
        w.selectTag(qor::tagInclus);
        // Once released, openTextInEditor() from another tab switches to the script tab, puts in
        // the text and marks it modified.
        QVERIFY(w.openTextInEditor(QStringLiteral("mots"), QStringLiteral("Message(\"x\")")));
        QCOMPARE(w.activeTag(), int(qor::tagZAV));
        QCOMPARE(editor(w)->toPlainText(), QStringLiteral("Message(\"x\")"));
        QVERIFY(w.scriptEditor()->modified());
        QVERIFY(watcher.unexpected().isEmpty());
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
        w.close();
    }

    // A selection runs alone; the whole script runs without one.
    void runSelection() {
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        editor(w)->setPlainText(
            QStringLiteral("Selection(\"CHAT\")\nSelection(\"CHIEN\")\nSelection(\"LOUP\")\nMessage(\"fini\")"));
        selectLines(editor(w), 1, 2);
        QVERIFY(run(w));
        QVERIFY2(w.resultWords() == (QStringList{QStringLiteral("CHIEN"), QStringLiteral("LOUP")}),
                 qPrintable(w.resultWords().join(QLatin1Char(' ')) + QLatin1Char('\n') + log(w)));
        QVERIFY(!log(w).contains(QStringLiteral("fini")));
        QVERIFY(log(w).contains(QStringLiteral("Exécution terminée")));
        // The caret with no selection runs the whole script, all three words included.
        putCaret(editor(w), 0);
        QVERIFY(run(w));
        QCOMPARE(w.resultWords(),
                 (QStringList{QStringLiteral("CHAT"), QStringLiteral("CHIEN"), QStringLiteral("LOUP")}));
        QVERIFY(log(w).contains(QStringLiteral("fini")));
        QVERIFY(!w.running());
        QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(unexpected(watcher)));
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
        w.close();
    }

    // A script character CP1252 lacks stops the run before anything reaches
    // the engine, naming its line; a compile error leaves the window idle.
    void refusedScripts() {
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        editor(w)->setPlainText(QStringLiteral("Message(\"a\")\nMessage(\"ō\")"));
        // chercher() is called directly rather than through run(), because the refusal comes
        // before any run starts.
        watcher.expectBox(QStringLiteral("msgCaractereScript"), QMessageBox::Ok);
        w.chercher();
        QVERIFY(!w.running());
        QVERIFY(watcher.seenTexts().value(0).startsWith(QStringLiteral("Ligne 2 : le caractère « ō »")));
        editor(w)->setPlainText(QStringLiteral("Message(\"ok\")"));
        // A valid script runs normally after the refusal.
        QVERIFY(run(w));
        QVERIFY(log(w).contains(QStringLiteral("ok")));
        // A compile error still ends with searchFinished, and the search button is enabled again.
        editor(w)->setPlainText(QStringLiteral("si (\n"));
        QVERIFY(run(w));
        QVERIFY(!w.running());
        QVERIFY(child<QPushButton>(&w, "bChercher")->isEnabled());
        QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(unexpected(watcher)));
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
        w.close();
    }

    // Saisie answered, refused (too long, a character CP1252 lacks) and then
    // answered, and cancelled; Saisiefichier answered with a path.
    void scriptQuestions() {
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        editor(w)->setPlainText(
            QStringLiteral("x = Saisie(\"Votre nom ?\")\nMessage(\"x=%s\", x)\ny = Saisie(\"Encore ?\")\n"
                           "Message(\"y=[%s]\", y)\nz = Saisiefichier(\"Fichier ?\")\nMessage(\"z=%s\", z)"));
        QString file = env.path(QStringLiteral("reponse.txt"));
        // The refusals open boxes from the input window: its steps run outside
        // the watcher's own timer, which does not fire while it is busy.
        watcher.expect(QStringLiteral("FPrompt"), [](QWidget* d) {
            QTimer::singleShot(0, d, [d] {
                QCOMPARE(d->windowTitle(), QStringLiteral("Exécution d'une instruction SAISIE"));
                QCOMPARE(child<QLabel>(d, "Reason")->text(), QStringLiteral("Votre nom ?"));
                // 257 characters is too long, and the next answer contains ō, which CP1252 lacks;
                // both refusals keep the prompt open.
                child<QLineEdit>(d, "edInput")->setText(QString(257, QLatin1Char('a')));
                child<QPushButton>(d, "bYes")->click();  // refused: the window stays
                child<QLineEdit>(d, "edInput")->setText(QStringLiteral("Zoë ō"));
                child<QPushButton>(d, "bYes")->click();  // refused again
                QVERIFY(d->isVisible());
                child<QLineEdit>(d, "edInput")->setText(QStringLiteral("Zoë"));
                child<QPushButton>(d, "bYes")->click();
            });
        });
        // The two refusal boxes are expected in the order they come up.
        watcher.expectBox(QStringLiteral("msgReponseTropLongue"), QMessageBox::Ok);
        watcher.expectBox(QStringLiteral("msgReponseCaractere"), QMessageBox::Ok);
        // The second prompt is aborted, so y is empty and the log shows "y=[]".
        watcher.expect(QStringLiteral("FPrompt"), [](QWidget* d) { child<QPushButton>(d, "bAbort")->click(); });
        // Saisiefichier opens a file dialog, answered with the path that z then holds.
        watcher.expect(QStringLiteral("OpenDialogTxt"), chooseFile(file));
        QVERIFY(run(w));
        QString text = log(w);
        QVERIFY2(text.contains(QStringLiteral("x=Zoë")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("y=[]")));
        QVERIFY(text.contains(QStringLiteral("z=") + file));
        QVERIFY2(watcher.unexpected().isEmpty() && !watcher.pending(), qPrintable(unexpected(watcher)));
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
        w.close();
    }

    // A pause ends the run in a state "Poursuivre" continues; a trace message
    // shows in the position label until the editor is used again.
    void pauseContinued() {
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        editor(w)->setPlainText(
            QStringLiteral("Tracemessage(\"trace %d\", 5)\nPause(\"arrêt %d\", 1)\nMessage(\"après la pause\")"));
        auto* continuer = child<QPushButton>(&w, "sbContinue");
        // Disabled before any run.
        QVERIFY(!continuer->isEnabled());
        // The Pause ends this run with searchFinished, which enables sbContinue; the message after
        // the pause has not run yet.
        QVERIFY(run(w));
        QVERIFY(continuer->isEnabled());
        QVERIFY(!log(w).contains(QStringLiteral("après la pause")));
        auto* label = child<QLabel>(&w, "lPositionSaisie");
        // Tracemessage formats "trace %d" with 5, and the result shows in the position label.
        QCOMPARE(label->text(), QStringLiteral("trace 5"));
        // The paused run holds the editor: a dropped script is not taken.
        QVERIFY(!w.openTextInEditor(QStringLiteral("autre"), QStringLiteral("Message(\"autre\")")));
        QSignalSpy done(&w, &qor::FQOR::searchFinished);
        // Continuing is a new run that ends with searchFinished and runs the rest of the script.
        continuer->click();
        QVERIFY(done.count() > 0 || done.wait(20000));
        QVERIFY(log(w).contains(QStringLiteral("après la pause")));
        QVERIFY(!continuer->isEnabled());
        // Moving the caret brings the "Ligne" text back into the label.
        QTest::keyClick(editor(w), Qt::Key_Down);
        QVERIFY(label->text().startsWith(QStringLiteral("Ligne ")));
        QVERIFY(watcher.unexpected().isEmpty());
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
        w.close();
    }

    // "Interrompre" stops an endless loop; the window returns to idle and the
    // run can be continued; the stop is no emergency for a later close.
    void interruption() {
        ModalWatcher watcher;
        qor::FQOR w;
        QVERIFY(start(w));
        editor(w)->setPlainText(QStringLiteral("i = 0\ntantque (1)\n    i++\nfintantque"));
        QSignalSpy done(&w, &qor::FQOR::searchFinished);
        // Called without waiting, because the endless loop keeps the run going.
        w.chercher();
        QVERIFY(w.running());
        auto* stop = child<QPushButton>(&w, "bInterrompre");
        QVERIFY(stop->isVisible());
        // During the run, menuNouveauZAV is disabled and openTextInEditor() refuses new text.
        QVERIFY(!child<QAction>(&w, "menuNouveauZAV")->isEnabled());
        QVERIFY(!w.openTextInEditor(QStringLiteral("autre"), QStringLiteral("Message(\"autre\")")));
        // Lets the loop run for 100 ms before it is interrupted.
        QTest::qWait(100);
        stop->click();
        QVERIFY(done.count() > 0 || done.wait(20000));
        QVERIFY(!w.running());
        QVERIFY(child<QAction>(&w, "menuNouveauZAV")->isEnabled());
        QVERIFY(log(w).contains(QStringLiteral("Exécution interrompue")));
        // After an interruption the run can be continued.
        QVERIFY(child<QPushButton>(&w, "sbContinue")->isEnabled());
        // Closing while a run goes on: the emergency stop, then the run ends.
        w.chercher();
        QVERIFY(w.running());
        watcher.expectBox(QStringLiteral("msgInterruptionUrgence"), QMessageBox::Ok);
        w.close();
        QVERIFY(w.isVisible());
        QVERIFY(QTest::qWaitFor([&] { return !w.running(); }, 20000));
        QVERIFY(log(w).contains(QStringLiteral("Exécution abandonnée")));
        QVERIFY2(watcher.unexpected().isEmpty(), qPrintable(unexpected(watcher)));
        // Only after that does the usual question about the modified script come, and answering No
        // closes the window.
        watcher.expectBox(QStringLiteral("msgScriptModifie"), QMessageBox::No);
        w.close();
        QVERIFY(!w.isVisible());
    }

    // qor SCRIPT RUNCLOSE, started as a program: the script runs, the program
    // ends by itself with code 0, and its settings are written.
    void runCloseProgram() {
        // The temporary folder serves as HOME and XDG_CONFIG_HOME, so the child program reads and
        // writes its settings file inside it.
        QTemporaryDir home;
        QString script = home.filePath(QStringLiteral("fin.zav"));
        QString out = home.filePath(QStringLiteral("sortie.txt"));
        // The script writes "bonjour" to out; encodeName gives the path in the file system's
        // encoding.
        writeFile(script, QByteArray("Ecrirefichier(\"") + QFile::encodeName(out) + "\", \"bonjour\")\r\n");
        QProcess qor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        // The offscreen platform lets the real binary start with no display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QOR_DICO_DEFAUT"), dico);
        qor.setProcessEnvironment(env);
        // Three Paramètres flags are set to 0 in the settings file the program is expected to
        // read; sync() writes them before the start.
        QSettings quiet(home.filePath(QStringLiteral("Vendrasolumix/Verbolune.conf")), QSettings::IniFormat);
        quiet.setValue(QStringLiteral("Paramètres/afficheAstuce"), QStringLiteral("0"));
        quiet.setValue(QStringLiteral("Paramètres/afficheTailleDico"), QStringLiteral("0"));
        quiet.setValue(QStringLiteral("Paramètres/afficheImage"), QStringLiteral("0"));
        quiet.sync();
        qor.start(QStringLiteral(ZAV_BIN_DIR "/qor"), {script, QStringLiteral("RUNCLOSE")});
        bool ended = qor.waitForFinished(30000);
        // On a timeout the process is killed so it does not outlive the test; its standard error
        // goes into the failure message.
        if (!ended) qor.kill();
        QVERIFY2(ended, qor.readAllStandardError().constData());
        QCOMPARE(qor.exitCode(), 0);
        QVERIFY(readAll(out).startsWith("bonjour"));
        // A fresh QSettings, opened after the program has ended, reads what the program wrote.
        QSettings written(home.filePath(QStringLiteral("Vendrasolumix/Verbolune.conf")), QSettings::IniFormat);
        QCOMPARE(written.value(QStringLiteral("Fichier/FichierZAV")).toString(), script);
        QCOMPARE(written.value(QStringLiteral("Fichier/Script0")).toString(), script);
        QCOMPARE(written.value(QStringLiteral("Dernier/Onglet")).toString(), QString::number(kScriptPage));
    }
};

// QTEST_MAIN builds the application and runs the slots in the order they are declared, with init()
// before each one; the moc include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(ScriptTab)
#include "qor_script_test.moc"
