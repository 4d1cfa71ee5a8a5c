// The script tab's editor: the script text with its path and modified mark,
// the file commands (new, open, reopen, save, save as) and the sixteen recent
// scripts, the comment and indent commands, go to line with the position
// label, and the log pane under the editor.
#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QUrl;

namespace qor {

// ---- line commands on a piece of text (lines end after their '\n') ----------

// Each line loses a leading "//", or gains one.
QString toggleComment(const QString& text);
// Two spaces in front of the text and after each '\n' but a final one.
QString indent(const QString& text);
// Every line loses two leading spaces; nullopt (nothing changes) when a line
// without them comes first. A line that is the last or whose '\n' comes within
// its first three characters ends the work: the rest stays as it is.
std::optional<QString> unindent(const QString& text);
// A double-clicked word loses its leading characters outside A..Z (compared in
// capitals) while it is longer than one character.
QString trimWordStart(const QString& word);

// The recent scripts: 16 places, the first the latest; an empty place ends the
// list.
class RecentScripts {
public:
    static constexpr int kSize = 16;
    // A path already listed keeps its place; otherwise it goes first and the
    // others move down (the 16th is dropped when the list is full).
    void add(const QString& path);
    void set(int index, const QString& path);
    const QString& at(int index) const { return items_[std::size_t(index)]; }
    bool empty() const;

private:
    std::array<QString, kSize> items_;
};

class ScriptEditor : public QWidget {
    Q_OBJECT
public:
    static QString newPath() { return QStringLiteral("(Nouveau)"); }

    explicit ScriptEditor(QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return mZAV; }
    QPlainTextEdit* log() const { return mLog; }
    QSplitter* splitter() const { return sZAV; }
    QLabel* positionLabel() const { return lPositionSaisie; }

    const QString& path() const { return path_; }
    bool modified() const { return modified_; }
    // The window caption on this tab: prefix, path, "*" while modified.
    QString caption(const QString& prefix) const;
    // The text a run sends: the selection when there is one, else the script;
    // `firstLine` receives the editor line (from 0) where it starts.
    QString runText(int* firstLine = nullptr) const;
    // A run or a paused run holds the script: drops and extractions are ignored.
    // While a run goes on the file commands wait.
    void setRunState(bool running, bool paused);
    void setHeld(bool held) { held_ = held; }
    bool held() const { return held_; }

    // ---- file commands (false: cancelled, refused or failed)
    // Asks to save a modified script: true to go on (saved, or not wanted).
    bool askSave();
    bool nouveau();
    bool ouvrir();
    bool load(const QString& path);
    // Reads the file without the question, as at start-up.
    bool loadFile(const QString& path);
    bool enregistrer();
    bool enregistrerSous();
    // A script made elsewhere (extracted words) replaces the editor's, after
    // the question; it is a new script named `title` in the log.
    bool openText(const QString& title, const QString& text);
    // Only the last of several dropped files counts, and only a script.
    bool dropFiles(const QList<QUrl>& urls);

    // ---- the five menu commands and the recent list
    void addMenuCommands(QMenu* fichier, QAction* before);
    void setMenuVisible(bool visible);
    RecentScripts& recent() { return recent_; }
    void refreshRecentMenu();

    // ---- editing
    void commentLines();
    void indentLines();
    void unindentLines();
    void gotoLine();
    void showPosition();
    void appendLog(const QString& line);

signals:
    void captionChanged();
    // A script was loaded or a new one begun: the run check boxes clear.
    void scriptReplaced();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void replaceScript(const QString& text, const QString& path);
    bool writeTo(const QString& path);
    void setModified(bool modified);
    QString chooseFile(bool saving);
    // Applies a line command: to the selection, or to the caret's line and then
    // moves to the next line (the view keeps its place).
    void lineCommand(const std::function<std::optional<QString>(const QString&)>& change);
    void keepCaretLine(int block, int firstVisible);
    bool editorKey(QKeyEvent* key);
    void afterDoubleClick();

    QString path_ = newPath();
    bool modified_ = false;
    bool utf8_ = false;  // the file was read as UTF-8, and is written so
    bool held_ = false;
    RecentScripts recent_;

    QSplitter* sZAV = nullptr;
    QPlainTextEdit *mZAV = nullptr, *mLog = nullptr;
    QLabel* lPositionSaisie = nullptr;
    QLineEdit* edGotoLine = nullptr;
    QPushButton *bGotoLine = nullptr, *bComment = nullptr, *bIndent = nullptr, *bUnindent = nullptr;
    QMenu* menuReouvrirZAV = nullptr;
    QAction *menuNouveauZAV = nullptr, *menuOuvrirZAV = nullptr, *menuEnregistrerZAV = nullptr;
    QAction *menuEnregistrerSousZAV = nullptr, *N2 = nullptr, *reouvrirAction_ = nullptr;
    std::array<QAction*, RecentScripts::kSize> recentItems_{};
};

}  // namespace qor
