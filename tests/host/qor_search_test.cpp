// The search tabs driven as a user drives them, on a small dictionary written
// by the test: every tab's search compared with a brute-force oracle, the
// field rules that keep the length boxes consistent, the letters history,
// refused searches and closing during a long anagram search.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <deque>
#include <set>

#include "qor_test_support.h"

using namespace qortest;

namespace {

const std::vector<std::string> kWords = {
    "AS",    "SAC",    "CASE", "CASSE", "CHAT",  "CHATS", "CHIEN",  "CHIENS", "CHINE", "CHINES",
    "NICHE", "NICHES", "LOUP", "LOUPE", "POULE", "PALE",  "MARE",   "MARS",   "MORS",  "MORT",
    "MERE",  "MIRE",   "RIME", "RAME",  "AMER",  "ARME",  "AIMER",  "SEL",    "LES",   "ELLE",
    "ETRE",  "TETE",   "TOTO", "ANNA",  "RESTE", "REST",  "RESTER", "ROSE",   "ROSES", "SOIE",
    "CE",    "HI",     "NO",   "LU",    "PI",    "NI",    "ON",     "UN",     "DOS"};

// Words of a result line, sorted, so that lines compare as sets of words.
QString normalised(const QString& line) {
    // Skipping empty parts means doubled or trailing spaces in a result line do not create empty
    // words, and sorting makes "LOUP CHIEN" and "CHIEN LOUP" compare equal.
    QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    w.sort();
    return w.join(QLatin1Char(' '));
}

// True only for two words of the same length that differ at exactly one position: MARE and MARS
// give 1, and a word compared with itself gives 0, so it is refused.
bool oneLetterApart(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    int d = 0;
    for (std::size_t i = 0; i < a.size(); ++i) d += a[i] != b[i];
    return d == 1;
}

// Letters are compared as sorted multisets, so the added letter may go anywhere and the others may
// be reordered: AS to SAC holds because ACS includes AS.
bool oneLetterAdded(const std::string& shorter, const std::string& longer) {
    if (longer.size() != shorter.size() + 1) return false;
    std::string a = shorter, b = longer;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return std::includes(b.begin(), b.end(), a.begin(), a.end());
}

// Breadth-first search over kWords that returns the number of steps, not of words, or -1 when the
// target cannot be reached. The dist map also serves as the visited set. Traced with doublets:
// MARE, MARS, MORS, MORT gives 3. Traced with added letters: AS, SAC, CASE, CASSE gives 3.
int shortestLadder(const std::string& from, const std::string& to, bool doublets) {
    std::map<std::string, int> dist{{from, 0}};
    std::deque<std::string> queue{from};
    while (!queue.empty()) {
        std::string w = queue.front();
        queue.pop_front();
        // The target is tested when it is taken off the queue, which in breadth-first order is
        // still its shortest distance.
        if (w == to) return dist[w];
        for (const std::string& n : kWords)
            if (!dist.count(n) && (doublets ? oneLetterApart(w, n) : oneLetterAdded(w, n))) {
                dist[n] = dist[w] + 1;
                queue.push_back(n);
            }
    }
    return -1;
}

// Multi-word anagrams: words in alphabetical order, using every letter once.
void anagrams(std::string letters, std::size_t from, std::vector<std::string>& chosen, int minWords, int maxWords,
              std::set<QString>& out) {
    // Every letter has been used. The combination counts only if it has enough words. It is
    // normalised so that it matches the way shown lines are compared.
    if (letters.empty()) {
        if (int(chosen.size()) >= minWords) {
            QStringList l;
            for (auto& c : chosen) l << QString::fromStdString(c);
            out.insert(normalised(l.join(QLatin1Char(' '))));
        }
        return;
    }
    // This limit is checked after the empty-letters case, so a combination with exactly maxWords
    // words is still recorded.
    if (int(chosen.size()) == maxWords) return;
    // The search restarts at i rather than i + 1. A word may therefore repeat, but each multiset
    // of words is produced in one order only.
    for (std::size_t i = from; i < kWords.size(); ++i) {
        const std::string& w = kWords[i];
        std::string rest = letters;
        bool ok = true;
        // Each letter of the candidate removes one matching letter from what is left. There is no
        // joker handling, so a letter that is not available rejects the word.
        for (char c : w) {
            auto p = rest.find(c);
            if (p == std::string::npos) {
                ok = false;
                break;
            }
            rest.erase(p, 1);
        }
        if (!ok) continue;
        chosen.push_back(w);
        anagrams(rest, i, chosen, minWords, maxWords, out);
        chosen.pop_back();
    }
}

// ok[i] records whether the first i letters can be built from pieces, each usable any number of
// times. For CHIENS, CH sets ok[2], IEN sets ok[5] and S sets ok[6], which is the whole word.
bool fromFragments(const std::string& word, const std::vector<std::string>& pieces) {
    std::vector<bool> ok(word.size() + 1, false);
    ok[0] = true;
    // compare stops at the end of the word, so a piece that would run past it never matches and ok
    // is never indexed beyond word.size().
    for (std::size_t i = 0; i < word.size(); ++i)
        if (ok[i])
            for (const std::string& p : pieces)
                if (word.compare(i, p.size(), p) == 0) ok[i + p.size()] = true;
    return ok[word.size()];
}

// Depth-first search in a cols by rows grid read row by row. Each letter of the word must sit in
// one of the eight neighbours of the previous letter, and no cell may be used twice. The word must
// not be empty.
bool inGrid(const std::string& word, const std::string& grid, int cols, int rows, int cell, std::vector<bool>& used,
            std::size_t k) {
    if (grid[std::size_t(cell)] != word[k]) return false;
    if (k + 1 == word.size()) return true;
    used[std::size_t(cell)] = true;
    int c = cell % cols, r = cell / cols;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            int nc = c + dc, nr = r + dr, n = nr * cols + nc;
            if ((dr || dc) && nc >= 0 && nc < cols && nr >= 0 && nr < rows && !used[std::size_t(n)] &&
                inGrid(word, grid, cols, rows, n, used, k + 1)) {
                // used is cleared on every return path, so the caller's vector is all false again
                // before the next start cell is tried.
                used[std::size_t(cell)] = false;
                return true;
            }
        }
    used[std::size_t(cell)] = false;
    return false;
}

}  // namespace

// QtTest runs these slots in the order they are declared, and all of them share one window.
// Several tests rely on fields left by earlier ones, such as the expert filters or the Boggle
// sizes, and some tests put the values back at the end.
class SearchTabs : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<qor::FQOR> w;

    template <class W>
    W* child(const char* name) {
        // Finds a widget of the window by its object name.
        return qortest::child<W>(w.get(), name);
    }

    // A null letters string leaves the letters field as the test already set it. The spy is
    // created before chercher so that a search that finishes at once is still counted. After
    // waiting up to 30 seconds, the current results are returned whether or not the signal came.
    QStringList search(int tag, const QString& letters) {
        w->selectTag(tag);
        if (!letters.isNull()) child<QComboBox>("cbJeu")->setEditText(letters);
        QSignalSpy done(w.get(), &qor::FQOR::searchFinished);
        w->chercher();
        if (done.count() == 0) done.wait(30000);
        return w->resultWords();
    }

private slots:
    void initTestCase() {
        // Settings are cleared and the simple interface is turned off before the window exists, so
        // the window starts from these values.
        TestEnv::clearSettings();
        TestEnv::quietStart();
        TestEnv::set(QStringLiteral("Paramètres/InterfaceSimple"), QStringLiteral("0"));
        // The dictionary file is written from kWords, and the variable pointing to it is set
        // before the window is built. The brute-force oracles therefore search the same words as
        // the engine.
        qputenv("QOR_DICO_DEFAUT", env.words(QStringLiteral("mots.txt"), kWords).toUtf8());
        w = std::make_unique<qor::FQOR>();
        QVERIFY(start(*w));
        QVERIFY(w->engine()->isDicoOK());
    }

    void cleanupTestCase() {
        // The window is closed while it still exists, before the unique_ptr destroys it.
        w->close();
        w.reset();
    }

    void inclus() {
        child<QRadioButton>("rbEntre")->setChecked(true);
        child<QSpinBox>("cseLgMinInc")->setValue(2);
        // With a range chosen and a minimum of 2, the oracle accepts lengths 2 to 7, which is the
        // length of the typed letters.
        QStringList got = search(qor::tagInclus, QStringLiteral("CHIENS?"));
        QCOMPARE(sorted(got), oracle(
                                  kWords, [](auto& s) { return fromLetters(s, "CHIENS?"); }, 2, 7));
        // rbLgidem limits results to the length of the letters: NICHE has five, so the oracle
        // range is 5 to 5.
        child<QRadioButton>("rbLgidem")->setChecked(true);
        got = search(qor::tagInclus, QStringLiteral("NICHE"));
        QCOMPARE(sorted(got), oracle(
                                  kWords, [](auto& s) { return fromLetters(s, "NICHE"); }, 5, 5));
    }

    void masque() {
        struct Case {
            const char* mask;
            std::function<bool(const std::string&)> keep;
        };
        const Case cases[] = {
            {"CH*", [](auto& s) { return maskMatches("CH*", s.c_str()); }},
            {"?A?E", [](auto& s) { return maskMatches("?A?E", s.c_str()); }},
            {"*S", [](auto& s) { return maskMatches("*S", s.c_str()); }},
        };
        // The mask test passes a null string to search so that the mask typed just before is kept.
        w->selectTag(qor::tagMasque);
        for (const Case& c : cases) {
            // An open mask keeps the lengths already in the boxes: the test sets them.
            child<QComboBox>("cbJeu")->setEditText(QString::fromLatin1(c.mask));
            child<QSpinBox>("cseLgMinMas")->setValue(2);
            child<QSpinBox>("cseLgMaxMas")->setValue(15);
            QStringList got = search(qor::tagMasque, QString());
            QVERIFY2(sorted(got) == oracle(kWords, c.keep),
                     qPrintable(QString::fromLatin1(c.mask) + QLatin1String(": ") + got.join(QLatin1Char(' '))));
        }
        // Numbered jokers: with injection the same number is the same letter,
        // different numbers different letters.
        child<QRadioButton>("rbInjection")->setChecked(true);
        // In injection mode ?1?2?1?2 keeps four-letter words shaped ABAB with A different from B:
        // TOTO qualifies, ANNA does not.
        QStringList got = search(qor::tagMasque, QStringLiteral("?1?2?1?2"));
        QCOMPARE(sorted(got),
                 oracle(kWords, [](auto& s) { return s.size() == 4 && s[0] == s[2] && s[1] == s[3] && s[0] != s[1]; }));
        // Application mode is restored so that later mask tests start from it.
        child<QRadioButton>("rbApplication")->setChecked(true);
    }

    void contientEtContientPas() {
        // The minimum length only rises with the letters typed: the test sets it.
        w->selectTag(qor::tagContient);
        child<QComboBox>("cbJeu")->setEditText(QStringLiteral("CH"));
        child<QSpinBox>("cseLgMinCon")->setValue(2);
        QStringList got = search(qor::tagContient, QString());
        QCOMPARE(sorted(got), oracle(
                                  kWords, [](auto& s) { return containsAll(s, "CH"); }, 2, 15));
        // The same contains test switches to the excluded-letters tab, and the length bounds are
        // unchanged.
        got = search(qor::tagContientPas, QStringLiteral("AEI"));
        QCOMPARE(sorted(got), oracle(
                                  kWords, [](auto& s) { return containsNone(s, "AEI"); }, 2, 15));
    }

    void lexique() {
        w->selectTag(qor::tagLexique);
        // These fragments are the same as the pieces vector below. fromFragments allows each piece
        // to repeat, so CHATS (CH, AT, S) is expected.
        child<QPlainTextEdit>("mLexique")->setPlainText(QStringLiteral("CH IEN S AT"));
        QStringList got = search(qor::tagLexique, QString());
        std::vector<std::string> pieces{"CH", "IEN", "S", "AT"};
        QCOMPARE(sorted(got), oracle(
                                  kWords, [&](auto& s) { return fromFragments(s, pieces); }, 2, 15));
    }

    void expert() {
        w->selectTag(qor::tagExpert);
        child<QComboBox>("cbFiltre1")->setCurrentIndex(1);
        child<QComboBox>("cbFiltre2")->setCurrentIndex(4);
        child<QLineEdit>("edFiltre2")->setText(QStringLiteral("*S"));
        // The logic line combines the two filters by number, using "et" and then "ou". The oracles
        // mirror this with && and ||.
        child<QLineEdit>("edLogique")->setText(QStringLiteral("1 et 2"));
        QStringList got = search(qor::tagExpert, QStringLiteral("CHIENSAT"));
        QCOMPARE(
            sorted(got),
            oracle(
                kWords, [](auto& s) { return fromLetters(s, "CHIENSAT") && maskMatches("*S", s.c_str()); }, 2, 99));
        child<QLineEdit>("edLogique")->setText(QStringLiteral("1 ou 2"));
        got = search(qor::tagExpert, QStringLiteral("CHIENSAT"));
        QCOMPARE(
            sorted(got),
            oracle(
                kWords, [](auto& s) { return fromLetters(s, "CHIENSAT") || maskMatches("*S", s.c_str()); }, 2, 99));
    }

    // An invalid logic shows its message, turns the field red and leaves the
    // window idle; the next launch gives the field its normal colour back.
    void expertInvalidLogic() {
        // The watcher answers the expected message box with Ok. pending() turning false later
        // shows that the box really appeared.
        ModalWatcher watcher;
        watcher.expectBox(QStringLiteral("msgLogiqueInvalide"), QMessageBox::Ok);
        auto* logic = child<QLineEdit>("edLogique");
        // This test depends on the filters set by expert(). Only the logic line is broken here.
        logic->setText(QStringLiteral("1 et et"));
        search(qor::tagExpert, QStringLiteral("CHIENSAT"));
        QVERIFY(!watcher.pending());
        QCOMPARE(logic->palette().color(QPalette::Base), QColor(Qt::red));
        QVERIFY(!w->running());
        QVERIFY(child<QPushButton>("bChercher")->isEnabled());
        // The reset button restores the default logic of six filters joined by "et". The next
        // launch must then clear the red.
        child<QPushButton>("bResetFiltre")->click();
        QCOMPARE(logic->text(), QStringLiteral("1 et 2 et 3 et 4 et 5 et 6"));
        search(qor::tagExpert, QStringLiteral("CHIENSAT"));
        QVERIFY(logic->palette().color(QPalette::Base) != QColor(Qt::red));
        QVERIFY(watcher.unexpected().isEmpty());
    }

    void doubletsPath() {
        w->selectTag(qor::tagDoublets);
        child<QRadioButton>("rbDoubletChemin")->setChecked(true);
        child<QLineEdit>("edCible")->setText(QStringLiteral("MORT"));
        QStringList got = search(qor::tagDoublets, QStringLiteral("MARE"));
        // A path of n steps lists n + 1 words. For MARE to MORT that is 4.
        QCOMPARE(got.size(), shortestLadder("MARE", "MORT", true) + 1);
        QVERIFY(got.contains(QStringLiteral("MARE")) && got.contains(QStringLiteral("MORT")));
        for (int i = 1; i < got.size(); ++i)
            QVERIFY2(oneLetterApart(got[i - 1].toStdString(), got[i].toStdString()), qPrintable(got.join(' ')));
        // A path keeps its order: the sort buttons are off.
        QVERIFY(!child<QRadioButton>("rbAlpha")->isEnabled());
        child<QRadioButton>("rbDoubletEloignes")->setChecked(true);
        QVERIFY(child<QRadioButton>("rbAlpha")->isEnabled());
    }

    void escalettrePath() {
        w->selectTag(qor::tagEscalettre);
        child<QRadioButton>("rbLogoCible")->setChecked(true);
        child<QLineEdit>("edLogoCible")->setText(QStringLiteral("CASSE"));
        QStringList got = search(qor::tagEscalettre, QStringLiteral("AS"));
        QCOMPARE(got.size(), shortestLadder("AS", "CASSE", false) + 1);
        // The path may be listed from either end. Reversing it when it starts with the target
        // makes the loop check each step from shorter to longer.
        if (got.first() == QStringLiteral("CASSE")) std::reverse(got.begin(), got.end());
        for (int i = 1; i < got.size(); ++i)
            QVERIFY2(oneLetterAdded(got[i - 1].toStdString(), got[i].toStdString()), qPrintable(got.join(' ')));
        QVERIFY(!child<QRadioButton>("rbAlpha")->isEnabled());
    }

    void anagramme() {
        w->selectTag(qor::tagAnagramme);
        // The chosen-words box is emptied so that no letters are held back from CHIENLOUP.
        child<QPlainTextEdit>("mMotsChoisis")->clear();
        child<QPlainTextEdit>("mAna")->setPlainText(QStringLiteral("CHIENLOUP"));
        // The anagram letters are copied into the letters box sorted, and that box is locked while
        // this tab is used.
        QCOMPARE(child<QComboBox>("cbJeu")->currentText(), QStringLiteral("CEHILNOPU"));
        QVERIFY(!child<QComboBox>("cbJeu")->isEnabled());
        child<QSpinBox>("cseNbMinAna")->setValue(1);
        child<QSpinBox>("cseNbMaxAna")->setValue(3);
        QStringList got = search(qor::tagAnagramme, QString());
        std::set<QString> expected;
        std::vector<std::string> chosen;
        anagrams("CHIENLOUP", 0, chosen, 1, 3, expected);
        std::set<QString> shown;
        for (const QString& l : got) shown.insert(normalised(l));
        // Comparing the sizes first gives a plainer failure than the set comparison that follows.
        QCOMPARE(shown.size(), expected.size());
        QVERIFY(shown == expected);
        QVERIFY(!w->running());
        QVERIFY(!child<QWidget>("ProgressBar")->isVisible());
    }

    void anagrammeChosenWords() {
        w->selectTag(qor::tagAnagramme);
        child<QPlainTextEdit>("mAna")->setPlainText(QStringLiteral("RATEAU"));
        child<QPlainTextEdit>("mMotsChoisis")->setPlainText(QStringLiteral("TOUR"));
        // RATEAU minus TOUR leaves AAE. The O of TOUR is not available, so the label turns red.
        QCOMPARE(child<QComboBox>("cbJeu")->currentText(), QStringLiteral("AAE"));
        QCOMPARE(child<QLabel>("lMotsChoisis")->palette().color(QPalette::WindowText), QColor(Qt::red));
        child<QPlainTextEdit>("mAna")->setPlainText(QStringLiteral("ABC?"));
        child<QPlainTextEdit>("mMotsChoisis")->setPlainText(QStringLiteral("ABD"));
        // ABD fits ABC? once the joker covers D: only C is left and the label is not red.
        QCOMPARE(child<QComboBox>("cbJeu")->currentText(), QStringLiteral("C"));
        QVERIFY(child<QLabel>("lMotsChoisis")->palette().color(QPalette::WindowText) != QColor(Qt::red));
        child<QPlainTextEdit>("mMotsChoisis")->clear();
        // Typed letters fold as the engine folds them: accents go, case rises.
        child<QPlainTextEdit>("mAna")->setPlainText(QString::fromUtf8("épée"));
        QCOMPARE(child<QComboBox>("cbJeu")->currentText(), QStringLiteral("EEEP"));
    }

    void puzzle() {
        w->selectTag(qor::tagPuzzle);
        child<QPlainTextEdit>("mPuzzle")->setPlainText(QStringLiteral("CH IEN LO UP"));
        QStringList got = search(qor::tagPuzzle, QString());
        // Every order of the pieces, cut into dictionary words.
        std::vector<std::string> pieces{"CH", "IEN", "LO", "UP"};
        // next_permutation visits every order only when it starts from the sorted order. Here that
        // is all 24 orders of four distinct pieces.
        std::sort(pieces.begin(), pieces.end());
        std::set<QString> expected;
        do {
            std::string all;
            for (auto& p : pieces) all += p;
            // Cuts one concatenation into words of at least two letters, each of which begins and
            // ends on a piece boundary of this order. A cut of more than five words is not
            // recorded. The set removes cuts found under several orders.
            std::function<void(std::size_t, QStringList)> cut = [&](std::size_t at, QStringList acc) {
                if (at == all.size()) {
                    if (acc.size() <= 5) expected.insert(normalised(acc.join(QLatin1Char(' '))));
                    return;
                }
                for (const std::string& word : kWords)
                    if (word.size() >= 2 && all.compare(at, word.size(), word) == 0) {
                        // a word must be made of whole pieces
                        std::size_t end = at + word.size(), pos = 0;
                        bool whole = false, startOk = false;
                        for (auto& p : pieces) {
                            // pos is tested before the piece is added, so it marks the piece
                            // starts, including 0. After adding, it marks the piece ends.
                            if (pos == at) startOk = true;
                            pos += p.size();
                            if (pos == end) whole = true;
                        }
                        if (startOk && whole) cut(end, acc + QStringList{QString::fromStdString(word)});
                    }
            };
            cut(0, {});
        } while (std::next_permutation(pieces.begin(), pieces.end()));
        std::set<QString> shown;
        for (const QString& l : got) shown.insert(normalised(l));
        QVERIFY2(shown == expected, qPrintable(got.join(QLatin1Char('|'))));
    }

    void boggle() {
        w->selectTag(qor::tagBoogle);
        child<QSpinBox>("cseGridH")->setValue(4);
        child<QSpinBox>("cseGridV")->setValue(4);
        // Sixteen letters read row by row fill the 4 by 4 grid: CHAT is the first row and MARE the
        // last.
        const std::string grid = "CHATSIENLOUPMARE";
        QStringList got = search(qor::tagBoogle, QString::fromStdString(grid));
        std::vector<bool> used(16, false);
        auto keep = [&](const std::string& s) {
            for (int cell = 0; cell < 16; ++cell)
                if (inGrid(s, grid, 4, 4, cell, used, 0)) return true;
            return false;
        };
        // The oracle keeps words of at least three letters that can be traced in the grid.
        QStringList expected = oracle(kWords, keep, 3, 99);
        QCOMPARE(sorted(got), expected);
        int points = 0;
        auto table = zavhost::defaultBogglePoints();
        // Points come from the table by word length minus one, so a word of length 1 uses entry 0.
        // Any word longer than 15 uses the last entry.
        for (const QString& word : expected) points += table[std::size_t(std::min<qsizetype>(word.size(), 15) - 1)];
        QCOMPARE(child<QLabel>("lbBogPoints")->text(), QString::number(points));
    }

    void palindrome() {
        w->selectTag(qor::tagPalindrome);
        child<QPlainTextEdit>("mDebut")->setPlainText(QStringLiteral("ESOPE RES*"));
        child<QPlainTextEdit>("mFin")->setPlainText(QStringLiteral("* SE REPOSE"));
        QStringList got = search(qor::tagPalindrome, QString());
        QVERIFY(!got.isEmpty());
        // Each result is checked only for starting with RES, the part before the star in the start
        // field.
        for (const QString& word : got) QVERIFY2(word.startsWith(QStringLiteral("RES")), qPrintable(word));
        // Typed in lower case with an accent: the same search.
        child<QPlainTextEdit>("mDebut")->setPlainText(QString::fromUtf8("ésope rés*"));
        // The whole list, in its order, must match the search typed in capitals.
        QCOMPARE(search(qor::tagPalindrome, QString()), got);
    }

    // ---- field rules ----

    void maskLengths() {
        struct Case {
            const char* mask;
            int length;  // -1: open mask
        };
        // Numbered jokers count as one position each: ?1?1 has length 2 and A?10 has length 3.
        // Masks with * or + are open.
        const Case cases[] = {{"?1?1", 2}, {"A?10", 3}, {"CHAT", 4}, {"CH*", -1}, {"+S", -1}};
        w->selectTag(qor::tagMasque);
        for (const Case& c : cases) {
            child<QComboBox>("cbJeu")->setEditText(QString::fromLatin1(c.mask));
            auto* minCheck = child<QCheckBox>("cbLgminMas");
            // An open mask enables the minimum-length checkbox and checks it, and it allows a
            // maximum up to 99. A closed mask fixes the minimum and maximum to its length and
            // disables that checkbox.
            if (c.length < 0) {
                QVERIFY2(minCheck->isChecked() && minCheck->isEnabled(), c.mask);
                QVERIFY2(child<QSpinBox>("cseLgMaxMas")->maximum() == 99, c.mask);
            } else {
                QVERIFY2(!minCheck->isChecked() && !minCheck->isEnabled(), c.mask);
                QVERIFY2(child<QSpinBox>("cseLgMinMas")->value() == c.length, c.mask);
                QVERIFY2(child<QSpinBox>("cseLgMaxMas")->value() == c.length, c.mask);
            }
        }
    }

    void contientRaisesMinimum() {
        w->selectTag(qor::tagContient);
        // Three typed letters set the letter count to 3 and raise the floor of the minimum length
        // to 3.
        child<QComboBox>("cbJeu")->setEditText(QStringLiteral("ABC"));
        QCOMPARE(child<QSpinBox>("cseNbLettresCon")->value(), 3);
        QVERIFY(child<QSpinBox>("cseLgMinCon")->value() >= 3);
        QCOMPARE(child<QSpinBox>("cseLgMinCon")->minimum(), 3);
    }

    void lengthPairsStayOrdered() {
        w->selectTag(qor::tagLexique);
        // Each box of a pair bounds the other: the minimum value becomes the floor of the maximum,
        // and the maximum value becomes the ceiling of the minimum.
        child<QSpinBox>("cseLgMinLex")->setValue(6);
        QCOMPARE(child<QSpinBox>("cseLgMaxLex")->minimum(), 6);
        child<QSpinBox>("cseLgMaxLex")->setValue(8);
        QCOMPARE(child<QSpinBox>("cseLgMinLex")->maximum(), 8);
        // The usual 2 to 15 range is put back for the tests that follow.
        child<QSpinBox>("cseLgMinLex")->setValue(2);
        child<QSpinBox>("cseLgMaxLex")->setValue(15);
    }

    void anagramFeasibility() {
        w->selectTag(qor::tagAnagramme);
        child<QPlainTextEdit>("mAna")->setPlainText(QStringLiteral("ABCDE"));
        child<QCheckBox>("cbLgMinAna")->setChecked(true);
        child<QSpinBox>("cseNbMinAna")->setValue(2);
        child<QSpinBox>("cseLgMinAna")->setValue(3);
        // ABCDE has five letters, but at least 2 words of at least 3 letters need 6. The length
        // box therefore turns red.
        QCOMPARE(child<QSpinBox>("cseLgMinAna")->palette().color(QPalette::Base), QColor(Qt::red));
        // Without the length minimum the request can be met again, so neither box stays red.
        child<QCheckBox>("cbLgMinAna")->setChecked(false);
        QVERIFY(child<QSpinBox>("cseLgMinAna")->palette().color(QPalette::Base) != QColor(Qt::red));
        QVERIFY(child<QSpinBox>("cseNbMinAna")->palette().color(QPalette::Base) != QColor(Qt::red));
        child<QCheckBox>("cbLgMinAna")->setChecked(true);
        child<QSpinBox>("cseNbMinAna")->setValue(1);
        child<QSpinBox>("cseLgMinAna")->setValue(2);
    }

    void lettersHistory() {
        auto* jeu = child<QComboBox>("cbJeu");
        search(qor::tagInclus, QStringLiteral("CHAT"));
        // The same letters searched twice stay a single entry at the top.
        search(qor::tagInclus, QStringLiteral("CHAT"));
        QCOMPARE(jeu->itemText(0), QStringLiteral("CHAT"));
        QVERIFY(jeu->itemText(1) != QStringLiteral("CHAT"));
        // After twenty new entries the history holds 16, with the newest first.
        for (int i = 0; i < 20; ++i) search(qor::tagInclus, QStringLiteral("MOT%1").arg(i));
        QCOMPARE(jeu->count(), 16);
        QCOMPARE(jeu->itemText(0), QStringLiteral("MOT19"));
    }

    void expertShowsEveryTab() {
        auto* tabs = child<QTabWidget>("pcOnglets");
        int visible = 0;
        // Counts the tabs that are not hidden, with the simple interface turned off in
        // initTestCase.
        for (int i = 0; i < tabs->count(); ++i) visible += tabs->isTabVisible(i);
        QCOMPARE(visible, 13);
    }

    // ---- refusals ----

    // A search the engine refuses, or a character CP1252 lacks, leaves the
    // window idle with a message.
    void refusedSearchReturnsToIdle() {
        ModalWatcher watcher;
        watcher.expectBox(QStringLiteral("msgRechercheRefusee"), QMessageBox::Ok);
        // Ten letters cannot fill a 2 by 2 grid of four cells, so the engine refuses the search.
        child<QSpinBox>("cseGridH")->setValue(2);
        child<QSpinBox>("cseGridV")->setValue(2);
        search(qor::tagBoogle, QStringLiteral("ABCDEFGHIJ"));
        QVERIFY(!w->running());
        QVERIFY(child<QPushButton>("bChercher")->isEnabled());
        // A second expected box is queued. pending() turning false later shows that both boxes
        // were shown.
        watcher.expectBox(QStringLiteral("msgCaractereRefuse"), QMessageBox::Ok);
        w->selectTag(qor::tagAnagramme);
        child<QPlainTextEdit>("mAna")->setPlainText(QStringLiteral("CHIEN"));
        // The forbidden-words field carries a letter outside CP1252, which the window refuses.
        child<QPlainTextEdit>("mMotsInterdits")->setPlainText(QString::fromUtf8("ĀB"));
        search(qor::tagAnagramme, QString());
        QVERIFY(!w->running());
        QVERIFY(child<QPushButton>("bChercher")->isEnabled());
        QVERIFY(!watcher.pending());
        QVERIFY(watcher.unexpected().isEmpty());
        // The forbidden words are emptied so that the character does not remain in that field.
        child<QPlainTextEdit>("mMotsInterdits")->clear();
    }
};

// QTEST_MAIN supplies main and runs the slots. The moc include is needed because Q_OBJECT is
// declared in this .cpp file.
QTEST_MAIN(SearchTabs)
#include "qor_search_test.moc"
