// Shared support of the desktop program's QtTest programs: a settings folder
// and small dictionaries of the test's own, a watcher that answers the
// expected modal boxes and fails on others, starting the main window, and
// brute-force oracles over the test's word list.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fqor.h"
#include "zav_host.h"

namespace qortest {

inline QString u(const char* text) { return QString::fromUtf8(text); }

// Where the screenshot programs write: $QOR_SCREENSHOTS, else the current folder.
inline QString screenshotFolder() {
    return qEnvironmentVariableIsSet("QOR_SCREENSHOTS") ? qEnvironmentVariable("QOR_SCREENSHOTS") : QDir::currentPath();
}

// Saves `w` as `name`.png in `folder`, and under X the whole screen as
// `name`-ecran.png; false when the picture could not be written.
inline bool saveScreenshot(QWidget* w, const QString& folder, const QString& name) {
    const QString base = folder + QLatin1Char('/') + name;
    if (!w->grab().save(base + QStringLiteral(".png"))) return false;
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(base + QStringLiteral("-ecran.png"));
    return true;
}

// The control of that name below `root`; a missing one ends the test program.
template <class W>
W* child(QObject* root, const char* name) {
    W* found = root->findChild<W*>(QString::fromLatin1(name));
    if (found == nullptr) qFatal("missing control %s", name);
    return found;
}

// A temporary folder holding the settings store and the test's word lists.
class TestEnv {
public:
    TestEnv() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Writes a CP1252 word list with CRLF line ends, sorted as the engine wants.
    QString words(const QString& name, std::vector<std::string> list) const {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        for (const std::string& w : list) f.write((w + "\r\n").c_str());
        return path(name);
    }
    // Removes every stored setting.
    static void clearSettings() {
        QSettings s(QStringLiteral("Vendrasolumix"), QStringLiteral("Verbolune"));
        s.clear();
        s.sync();
    }
    static void set(const QString& key, const QString& value) {
        QSettings s(QStringLiteral("Vendrasolumix"), QStringLiteral("Verbolune"));
        s.setValue(key, value);
        s.sync();
    }
    static bool contains(const QString& key) {
        QSettings s(QStringLiteral("Vendrasolumix"), QStringLiteral("Verbolune"));
        return s.contains(key);
    }
    static QString get(const QString& key) {
        QSettings s(QStringLiteral("Vendrasolumix"), QStringLiteral("Verbolune"));
        return s.value(key).toString();
    }
    // Settings a test starts from: no tip, no word-count box, no splash.
    static void quietStart() {
        set(QStringLiteral("Paramètres/afficheTailleDico"), QStringLiteral("0"));
        set(QStringLiteral("Paramètres/afficheAstuce"), QStringLiteral("0"));
        set(QStringLiteral("Paramètres/afficheImage"), QStringLiteral("0"));
    }

private:
    QTemporaryDir dir_;
};

// Answers expected modal widgets by objectName (or window title), in any
// order; anything unexpected is closed and recorded, so no test hangs.
class ModalWatcher : public QObject {
public:
    using Answer = std::function<void(QWidget*)>;
    ModalWatcher() {
        timer_.setInterval(40);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }
    ~ModalWatcher() override { timer_.stop(); }
    void expect(const QString& name, Answer answer) { expected_.push_back({name, std::move(answer)}); }
    // Answers a message box with this button.
    void expectBox(const QString& name, QMessageBox::StandardButton button) {
        expect(name, [button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box != nullptr && box->button(button) != nullptr)
                box->button(button)->click();
            else if (box != nullptr)
                box->done(button);
        });
    }
    QStringList seen() const { return seen_; }
    QStringList unexpected() const { return unexpected_; }
    QStringList seenTexts() const { return texts_; }
    bool pending() const { return !expected_.empty(); }

private:
    void look() {
        QWidget* w = QApplication::activeModalWidget();
        if (w == nullptr || !w->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(w)) texts_ << box->text();
        for (auto it = expected_.begin(); it != expected_.end(); ++it) {
            if (w->objectName() == it->first || w->windowTitle() == it->first) {
                Answer answer = it->second;
                seen_ << it->first;
                expected_.erase(it);
                answer(w);
                return;
            }
        }
        unexpected_ << (w->objectName().isEmpty() ? w->windowTitle() : w->objectName());
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }
    QTimer timer_;
    std::vector<std::pair<QString, Answer>> expected_;
    QStringList seen_, unexpected_, texts_;
};

// Shows the window and waits for the end of its first activation.
inline bool start(qor::FQOR& window, int ms = 20000) {
    window.show();
    return QTest::qWaitFor([&] { return window.started(); }, ms);
}

inline void setText(QWidget* root, const char* name, const QString& text);

// ---- oracles over a word list ----------------------------------------------------------------

// A word made from the letters, each at most once, '?' standing for any letter.
inline bool fromLetters(const std::string& word, const std::string& letters) {
    std::map<char, int> have;
    int jokers = 0;
    for (char c : letters) c == '?' ? ++jokers : ++have[c];
    for (char c : word)
        if (have[c] > 0)
            --have[c];
        else if (jokers > 0)
            --jokers;
        else
            return false;
    return true;
}

// '?' one letter, '*' any run (the mask grammar without numbered jokers).
inline bool maskMatches(const char* mask, const char* word) {
    if (*mask == 0) return *word == 0;
    if (*mask == '*') return maskMatches(mask + 1, word) || (*word != 0 && maskMatches(mask, word + 1));
    if (*word == 0) return false;
    return (*mask == '?' || *mask == *word) && maskMatches(mask + 1, word + 1);
}

inline bool containsAll(const std::string& word, const std::string& letters) {
    std::map<char, int> have;
    for (char c : word) ++have[c];
    for (char c : letters)
        if (have[c]-- <= 0) return false;
    return true;
}

inline bool containsNone(const std::string& word, const std::string& letters) {
    return word.find_first_of(letters) == std::string::npos;
}

inline QStringList oracle(const std::vector<std::string>& list, const std::function<bool(const std::string&)>& keep,
                          std::size_t minLen = 0, std::size_t maxLen = 99) {
    std::vector<std::string> words;
    for (const std::string& w : list)
        if (w.size() >= minLen && w.size() <= maxLen && keep(w)) words.push_back(w);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    QStringList out;
    for (const std::string& w : words) out << QString::fromStdString(w);
    return out;
}

inline QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

}  // namespace qortest
