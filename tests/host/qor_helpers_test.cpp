// The search tabs' helpers: the letters still to place on the Anagramme tab
// (jokers covering what is missing), the Palindrome tab's mirror, its history
// with undo, redo and its limit, completing a palindrome by a drop, the
// Boggle grid and result words dropped on the fields.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include "decompte.h"
#include "letters_left.h"
#include "palindrome_mirror.h"
#include "qor_test_support.h"
#include "results_pane.h"

using namespace qortest;

namespace {

const std::vector<std::string> kWords = {"ESOPE", "RESTE", "REST", "RESTER", "SE", "REPOSE", "CHAT", "CHIEN", "RATEAU",
                                         "TOUR",  "ROUTE", "ETE",  "ASSE",   "SA", "ES",     "ARE",  "ERA"};

// Sends a drag of result words over the widget and drops them; true when the
// widget accepted the drop.
bool dropWords(QWidget* target, const QString& words, bool asResults = true) {
    QMimeData data;
    data.setText(words);
    if (asResults) data.setData(QString::fromLatin1(qor::kWordsMime), words.toUtf8());
    QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QString reversedLetters(const QString& text) {
    QString letters;
    for (QChar c : text)
        if (!c.isSpace()) letters.prepend(c);
    return letters;
}

QString lettersOf(const QString& text) {
    QString letters;
    for (QChar c : text)
        if (!c.isSpace()) letters += c;
    return letters;
}

}  // namespace

class Helpers : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<qor::FQOR> w;

    template <class W>
    W* child(const char* name) {
        return qortest::child<W>(w.get(), name);
    }

    void searchPalindrome() {
        QSignalSpy done(w.get(), &qor::FQOR::searchFinished);
        w->chercher();
        if (done.count() == 0) QVERIFY(done.wait(20000));
    }

private slots:
    void initTestCase() {
        TestEnv::clearSettings();
        TestEnv::quietStart();
        TestEnv::set(QStringLiteral("Paramètres/InterfaceSimple"), QStringLiteral("0"));
        qputenv("QOR_DICO_DEFAUT", env.words(QStringLiteral("mots.txt"), kWords).toUtf8());
        w = std::make_unique<qor::FQOR>();
        QVERIFY(start(*w));
    }

    void cleanupTestCase() {
        w->close();
        w.reset();
    }

    // ---- letters still to place ----

    void lettersLeftTable() {
        const QString az = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        struct Case {
            const char* set;
            const char* chosen;
            bool fold;
            const char* left;
            bool shortage;
        } cases[] = {
            {"RATEAU", "TOUR", true, "AAE", true},  // the O is missing and no joker covers it
            {"ABC?", "ABD", true, "C", false},      // the joker stands for D
            {"AB??", "A", true, "B??", false},      // unused jokers stay
            {"A??", "BCD", true, "A", true},        // two jokers, three letters missing
            {"rateau", "tour", true, "AAE", true},  // folded to capitals first
            {"été", "ETE", true, "", false},        // accents folded as the engine does
            {"ÉTÉ", "ETE", false, "", true},        // not folded: É is no letter of this alphabet
            {"CHIEN", "", true, "CEHIN", false},    // alphabet order
            {"A B,C", "B", true, "AC", false},      // separators are no letters
        };
        for (const Case& c : cases) {
            qor::LettersLeft r = qor::lettersLeft(QString::fromUtf8(c.set), QString::fromUtf8(c.chosen), az, c.fold);
            QVERIFY2(r.text == QString::fromUtf8(c.left) && r.shortage == c.shortage,
                     qPrintable(QStringLiteral("%1 - %2 gives %3")
                                    .arg(QString::fromUtf8(c.set), QString::fromUtf8(c.chosen), r.text)));
        }
        // The counts behind the letter count window: a negative count marks
        // what the jokers could not cover.
        qor::LettersLeft r = qor::lettersLeft(QStringLiteral("A??"), QStringLiteral("BCDA"), az, true);
        QCOMPARE(r.set[0], 2);
        QCOMPARE(r.chosen[2], 1);
        QCOMPARE(r.left[1], 0);
        QCOMPARE(r.left[2] + r.left[3] + r.left[4], -1);
        QCOMPARE(r.left[0], 0);
    }

    void lettersLeftOnTheTab() {
        w->selectTag(qor::tagAnagramme);
        child<QPlainTextEdit>("mAna")->setPlainText(QStringLiteral("RATEAU"));
        child<QPlainTextEdit>("mMotsChoisis")->setPlainText(QStringLiteral("TOUR"));
        QCOMPARE(child<QComboBox>("cbJeu")->currentText(), QStringLiteral("AAE"));
        auto* label = child<QLabel>("lMotsChoisis");
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        child<QPlainTextEdit>("mAna")->setPlainText(QStringLiteral("RATEAU?"));
        QCOMPARE(child<QComboBox>("cbJeu")->currentText(), QStringLiteral("AAE"));
        QVERIFY(label->palette().color(QPalette::WindowText) != QColor(Qt::red));
        // Words dropped on the chosen words are taken out at once.
        QVERIFY(dropWords(child<QPlainTextEdit>("mMotsChoisis")->viewport(), QStringLiteral("ETE")));
        QCOMPARE(child<QPlainTextEdit>("mMotsChoisis")->toPlainText(), QStringLiteral("TOUR\nETE"));
        QCOMPARE(child<QComboBox>("cbJeu")->currentText(), QStringLiteral("AA"));  // one joker, two letters short
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        child<QPlainTextEdit>("mMotsChoisis")->clear();
        child<QPlainTextEdit>("mAna")->clear();
    }

    // The three distribution buttons: one down at a time, the count window
    // showing the set, the chosen words or what remains, hidden off the tab
    // and releasing the buttons when closed.
    void distributionWindow() {
        w->selectTag(qor::tagAnagramme);
        child<QPlainTextEdit>("mAna")->setPlainText(QStringLiteral("RATEAU"));
        child<QPlainTextEdit>("mMotsChoisis")->setPlainText(QStringLiteral("TOUR"));
        auto* window = w->findChild<qor::Decompte*>();
        QVERIFY(window != nullptr);
        auto countOf = [window](QChar letter) {
            for (int k = 1; k < qor::Decompte::kPositions; ++k)
                if (window->letterAt(k) == letter) return k;
            return -1;
        };
        struct Case {
            const char* button;
            const char* title;
            int a, o;  // counts shown for A and O
        } cases[] = {
            {"sbAna", "Répartition des 6 lettres du jeu de lettres", 2, 0},
            {"sbMotsChoisis", "Répartition des 4 lettres des mots choisis", 0, 1},
            {"sbJeu", "Décompte des 3 lettres encore disponibles", 2, -1},
        };
        for (const Case& c : cases) {
            child<QToolButton>(c.button)->click();
            QVERIFY2(window->isVisible(), c.button);
            QCOMPARE(window->windowTitle(), QString::fromUtf8(c.title));
            QCOMPARE(window->shownCount(countOf(u'A')), c.a);
            QCOMPARE(window->shownCount(countOf(u'O')), c.o);
            QCOMPARE(window->letterColour(countOf(u'O')), QColor(Qt::red));  // no joker covers it
            for (const char* other : {"sbAna", "sbMotsChoisis", "sbJeu"})
                QCOMPARE(child<QToolButton>(other)->isChecked(), other == c.button);
        }
        // The window follows the typed letters.
        child<QPlainTextEdit>("mAna")->setPlainText(QStringLiteral("RATEAUO"));
        QCOMPARE(window->shownCount(countOf(u'O')), 0);
        QCOMPARE(window->windowTitle(), QString::fromUtf8("Décompte des 3 lettres encore disponibles"));
        w->selectTag(qor::tagInclus);
        QVERIFY(!window->isVisible());
        w->selectTag(qor::tagAnagramme);
        QVERIFY(window->isVisible());
        window->close();
        for (const char* b : {"sbAna", "sbMotsChoisis", "sbJeu"}) QVERIFY(!child<QToolButton>(b)->isChecked());
        child<QToolButton>("sbAna")->click();
        QVERIFY(window->isVisible());
        child<QToolButton>("sbAna")->click();
        QVERIFY(!window->isVisible());
        child<QPlainTextEdit>("mMotsChoisis")->clear();
        child<QPlainTextEdit>("mAna")->clear();
    }

    // ---- palindrome mirror ----

    void mirrorTable() {
        struct Case {
            const char* source;
            const char* destination;
            bool sourceIsStart;
            const char* expected;
        } cases[] = {
            // a letter typed in the start text lands at the mirrored place, the end text's spaces stay
            {"ESOPE REST*", "* SE REPOSE", true, "*T SE REPOSE"},
            // a letter removed
            {"ESOPE RE*", "* SE REPOSE", true, "* E REPOSE"},
            // a letter changed
            {"ESOPA RES*", "* SE REPOSE", true, "* SE RAPOSE"},
            // the end text edited: the start text follows, keeping its own spaces
            {"* SE REPOSEZ", "ESOPE RES*", false, "ZESOPE RES*"},
            {"*SE REPOSE", "ESOPE RES*", false, "ESOPE RES*"},
            // spaces of one side only change nothing
            {"E S O P E", "EPOSE", true, "EPOSE"},
            // an empty source empties the other side
            {"", "* SE REPOSE", true, ""},
            {"ABC", "", true, "CBA"},
        };
        for (const Case& c : cases) {
            QString got =
                qor::mirrorText(QString::fromUtf8(c.source), QString::fromUtf8(c.destination), c.sourceIsStart);
            QVERIFY2(got == QString::fromUtf8(c.expected),
                     qPrintable(QStringLiteral("%1 | %2 gives %3")
                                    .arg(QString::fromUtf8(c.source), QString::fromUtf8(c.destination), got)));
            QCOMPARE(lettersOf(got), reversedLetters(QString::fromUtf8(c.source)));
        }
    }

    void mirrorWhileTyping() {
        w->selectTag(qor::tagPalindrome);
        auto* debut = child<QPlainTextEdit>("mDebut");
        auto* fin = child<QPlainTextEdit>("mFin");
        debut->setPlainText(QStringLiteral("ESOPE RES*"));
        QCOMPARE(fin->toPlainText(), QStringLiteral("* SE REPOSE"));
        debut->setFocus();
        debut->moveCursor(QTextCursor::End);
        debut->moveCursor(QTextCursor::Left);
        QTest::keyClicks(debut, QStringLiteral("TE"));
        QCOMPARE(debut->toPlainText(), QStringLiteral("ESOPE RESTE*"));
        QCOMPARE(fin->toPlainText(), QStringLiteral("*ET SE REPOSE"));
        // Typing in the end text rewrites the start text.
        fin->setFocus();
        fin->moveCursor(QTextCursor::End);
        QTest::keyClick(fin, Qt::Key_Backspace);
        QCOMPARE(fin->toPlainText(), QStringLiteral("*ET SE REPOS"));
        QCOMPARE(debut->toPlainText(), QStringLiteral("SOPE RESTE*"));
    }

    void completeTable() {
        struct Case {
            const char* memo;
            const char* dropped;
            bool isStart;
            const char* expected;
        } cases[] = {
            {"ESOPE RES*", "RESTE", true, "ESOPE RESTE *"},
            {"* SE REPOSE", "SE", false, "* SE SE REPOSE"},
            {"*T SE REPOSE", "ET", false, "* ET SE REPOSE"},
            {"ESOPE RES*", "RES TE\r\n", true, "ESOPE RESTE *"},  // spaces and line ends removed
            {"RES* ET RES*", "RESTE", true, "RESTE ET RESTE *"},  // every occurrence of the word
            {"ESOPE", "RESTE", true, "ESOPE RESTE *"},            // no joker: the word goes after
            {"SE REPOSE", "RESTE", false, "* RESTE SE REPOSE"},   // no joker: the word goes before
            {"ESOPE RES*", "", true, "ESOPE RES*"},               // nothing dropped
        };
        for (const Case& c : cases) {
            QString got = qor::completeWithDrop(QString::fromUtf8(c.memo), QString::fromUtf8(c.dropped), c.isStart);
            QVERIFY2(got == QString::fromUtf8(c.expected),
                     qPrintable(QStringLiteral("%1 + %2 gives %3")
                                    .arg(QString::fromUtf8(c.memo), QString::fromUtf8(c.dropped), got)));
        }
    }

    void dropOnPalindrome() {
        w->selectTag(qor::tagPalindrome);
        auto* debut = child<QPlainTextEdit>("mDebut");
        auto* fin = child<QPlainTextEdit>("mFin");
        fin->setPlainText(QStringLiteral("* SE REPOSE"));
        debut->setPlainText(QStringLiteral("ESOPE RES*"));
        QVERIFY(dropWords(debut->viewport(), QStringLiteral("RESTE")));
        QCOMPARE(debut->toPlainText(), QStringLiteral("ESOPE RESTE *"));
        QCOMPARE(fin->toPlainText(), QStringLiteral("*ET SE REPOSE"));
        // On the end text, the new word goes before its joker.
        QVERIFY(dropWords(fin->viewport(), QStringLiteral("SE")));
        QCOMPARE(fin->toPlainText(), QStringLiteral("* SE SE REPOSE"));
        QCOMPARE(reversedLetters(fin->toPlainText()), lettersOf(debut->toPlainText()));
    }

    // ---- palindrome history ----

    void historyLimit() {
        qor::PalindromeHistory h;
        QVERIFY(!h.canUndo() && !h.canRedo());
        for (int i = 1; i <= 31; ++i) h.record(QString::number(i), QStringLiteral("fin"));
        h.record(QStringLiteral("31"), QStringLiteral("fin"));  // the same texts: no new state
        int undos = 0;
        std::optional<qor::PalindromeHistory::Texts> last;
        while (auto texts = h.undo()) {
            last = texts;
            ++undos;
        }
        QCOMPARE(undos, 29);
        QCOMPARE(last->first, QStringLiteral("2"));  // the first state fell out
        QVERIFY(h.canRedo());
        QCOMPARE(h.redo()->first, QStringLiteral("3"));
        h.record(QStringLiteral("nouveau"), QStringLiteral("fin"));  // forgets the states after it
        QVERIFY(!h.canRedo());
        QCOMPARE(h.undo()->first, QStringLiteral("3"));
    }

    void undoRedoOnTheTab() {
        w->selectTag(qor::tagPalindrome);
        auto* debut = child<QPlainTextEdit>("mDebut");
        auto* fin = child<QPlainTextEdit>("mFin");
        auto* undo = child<QAbstractButton>("sbUndo");
        auto* redo = child<QAbstractButton>("sbRedo");
        // 31 searches with different texts: the last 30 can be brought back.
        QStringList starts;
        for (int i = 0; i < 31; ++i) {
            QString start = QStringLiteral("ESOPE RES") + QString(i % 26 + 1, QChar(u'A' + i / 26)) + u'*';
            debut->setPlainText(start);
            starts << start;
            searchPalindrome();
        }
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        int undos = 0;
        while (undo->isEnabled() && undos < 40) {
            undo->click();
            ++undos;
            QCOMPARE(debut->toPlainText(), starts[30 - undos]);
            QCOMPARE(reversedLetters(fin->toPlainText()), lettersOf(debut->toPlainText()));
        }
        QCOMPARE(undos, 29);
        QCOMPARE(debut->toPlainText(), starts[1]);
        QVERIFY(redo->isEnabled());
        redo->click();
        QCOMPARE(debut->toPlainText(), starts[2]);
        QVERIFY(undo->isEnabled());
        while (redo->isEnabled()) redo->click();
        QCOMPARE(debut->toPlainText(), starts[30]);
    }

    // ---- Boggle grid and drops on fields ----

    void boggleGrid() {
        w->selectTag(qor::tagBoogle);
        child<QSpinBox>("cseGridH")->setValue(5);
        child<QSpinBox>("cseGridV")->setValue(3);
        child<QComboBox>("cbJeu")->setEditText(QStringLiteral("abcdefg"));
        auto* grid = child<QTableWidget>("sgBoogle");
        QCOMPARE(grid->columnCount(), 5);
        QCOMPARE(grid->rowCount(), 3);
        QString rows;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 5; ++c) rows += grid->item(r, c)->text();
            rows += u'|';
        }
        QCOMPARE(rows, QStringLiteral("ABCDE|FG   |     |"));
        // Dropped result words lay their letters in the grid.
        QVERIFY(dropWords(grid->viewport(), QStringLiteral("CHAT\nCHIEN")));
        QCOMPARE(child<QComboBox>("cbJeu")->currentText(), QStringLiteral("CHATCHIEN"));
        QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("H"));
        QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("N"));
        QVERIFY(!dropWords(grid->viewport(), QStringLiteral("XYZ"), false));
        QCOMPARE(child<QComboBox>("cbJeu")->currentText(), QStringLiteral("CHATCHIEN"));
    }

    void dropsOnFields() {
        struct Case {
            int tag;
            const char* field;
            const char* before;
            const char* dropped;
            const char* after;
        } cases[] = {
            {qor::tagInclus, "cbJeu", "XYZ", "CHIEN", "CHIEN"},               // replaces
            {qor::tagInclus, "cbJeu", "XYZ", "CHAT\nCHIEN\n", "CHAT CHIEN"},  // lines side by side
            {qor::tagDoublets, "edCible", "LOUP", "CHAT", "CHAT"},
            {qor::tagExpert, "edFiltre3", "", "ROUTE", "ROUTE"},
            {qor::tagAnagramme, "mMotsInterdits", "ETE", "TOUR", "ETE\nTOUR"},  // a new line
            {qor::tagAnagramme, "mAna", "", "RATEAU", "RATEAU"},
        };
        for (const Case& c : cases) {
            w->selectTag(c.tag);
            QWidget* field = w->findChild<QWidget*>(QString::fromLatin1(c.field));
            QVERIFY2(field != nullptr, c.field);
            QWidget* target = field;
            if (auto* combo = qobject_cast<QComboBox*>(field)) {
                combo->setEditText(QString::fromUtf8(c.before));
                target = combo->lineEdit();
            } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
                line->setText(QString::fromUtf8(c.before));
            } else if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
                memo->setPlainText(QString::fromUtf8(c.before));
                target = memo->viewport();
            }
            QVERIFY2(dropWords(target, QString::fromUtf8(c.dropped)), c.field);
            QString got = qobject_cast<QComboBox*>(field)   ? qobject_cast<QComboBox*>(field)->currentText()
                          : qobject_cast<QLineEdit*>(field) ? qobject_cast<QLineEdit*>(field)->text()
                                                            : qobject_cast<QPlainTextEdit*>(field)->toPlainText();
            QVERIFY2(got == QString::fromUtf8(c.after), qPrintable(QStringLiteral("%1: %2").arg(c.field, got)));
        }
        child<QPlainTextEdit>("mAna")->clear();
        child<QPlainTextEdit>("mMotsInterdits")->clear();
    }
};

QTEST_MAIN(Helpers)
#include "qor_helpers_test.moc"
