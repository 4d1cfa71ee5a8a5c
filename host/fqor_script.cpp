// The main window's script tab: its menu commands and caption, running the
// editor's script (or its selection) line by line, continuing a paused run,
// the questions a script asks, the end of a run, dropped files and scripts
// made elsewhere.
#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <vector>

#include "fqor.h"
#include "message_boxes.h"
#include "prompt.h"
#include "qt_names.h"
#include "script_editor.h"
#include "text_codec.h"
#include "zav_host.h"

namespace qor {

namespace {

// The engine takes lines of at most this many characters.
constexpr std::size_t kPushedLine = 5000;

// The engine reports the end of a run just before it lets go of the facade: a
// call made at once may find it still taken (-3) for a moment.
template <class Call>
int whenFree(Call call) {
    int code = call();
    for (int tries = 0; tries < 100 && code == -3; ++tries) {
        QThread::msleep(10);
        code = call();
    }
    return code;
}

}  // namespace

void FQOR::connectScriptTab() {
    scriptEditor_->addMenuCommands(MenuFichier, menuEnregistrerSous);
    scriptEditor_->setMenuVisible(false);
    connect(scriptEditor_, &ScriptEditor::captionChanged, this, &FQOR::refreshCaption);
    connect(scriptEditor_, &ScriptEditor::scriptReplaced, this, [this] {
        cbDebug->setChecked(false);
        cbTrier->setChecked(false);
    });
}

void FQOR::refreshCaption() {
    setWindowTitle(ongletScript_ ? scriptEditor_->caption(u("Verbolune - ")) : u("Verbolune"));
    scriptEditor_->setMenuVisible(ongletScript_);
}

void FQOR::readRecentScripts() {
    for (int i = 0; i < RecentScripts::kSize; ++i)
        scriptEditor_->recent().set(i, store_.readString(kFichier, QStringLiteral("Script%1").arg(i), QString()));
    scriptEditor_->refreshRecentMenu();
}

void FQOR::writeRecentScripts() {
    for (int i = 0; i < RecentScripts::kSize; ++i)
        if (const QString& path = scriptEditor_->recent().at(i); !path.isEmpty())
            store_.writeString(kFichier, QStringLiteral("Script%1").arg(i), path);
}

// ---- running ----------------------------------------------------------------------------------

// Every line is converted before the first goes to the engine, so a refused
// character leaves no half-pushed script behind.
void FQOR::runScript() {
    shownTag_ = tagZAV;
    shownHeading_ = headingFor(tagZAV);
    int firstLine = 0;
    const QStringList lines = scriptEditor_->runText(&firstLine).split(QLatin1Char('\n'));
    std::vector<std::string> pushed;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        std::optional<std::string> bytes = toEngine(lines[i]);
        if (!bytes) {
            showMessage(this, Msg::caractereScript, {QString::number(firstLine + i + 1), firstForeignChar(lines[i])});
            if (fermeApresScript_) closeAfterRun(1);
            return;
        }
        if (bytes->size() > kPushedLine) bytes->resize(kPushedLine);
        pushed.push_back(*bytes + "\r\n");
    }
    QByteArray name = QFile::encodeName(scriptEditor_->path());
    for (const std::string& line : pushed) {
        int code = whenFree([&] { return engine()->PushSource(line.c_str(), name.constData()); });
        if (code == 0) continue;
        // -1: the engine has logged why.
        if (code != -1)
            showMessage(this, code == -3 ? Msg::moteurOccupe : Msg::rechercheRefusee, {QString::number(code)});
        if (fermeApresScript_) closeAfterRun(1);
        return;
    }
    setRunning(true);
    int code = whenFree([this] { return engine()->CompileRun(); });
    if (code == 0) return;  // the end arrives as message 7
    setRunning(false);
    if (code != -1) showMessage(this, code == -3 ? Msg::moteurOccupe : Msg::rechercheRefusee, {QString::number(code)});
    if (fermeApresScript_) closeAfterRun(1);
}

void FQOR::continueScript() {
    if (engine() == nullptr || enCours_ || !ongletScript_ || !suitePossible_) return;
    if (whenFree([this] { return engine()->ContinueRun(); }) == 0) setRunning(true);
}

void FQOR::askScriptQuestion(ZavMessage& message) { answerScriptQuestion(this, message); }

void FQOR::scriptEnded(const ZavMessage& message) {
    suitePossible_ = zavhost::runEnd(message).paused;
    setRunning(false);
    if (fermeApresScript_) closeAfterRun(0);
}

void FQOR::closeAfterRun(int code) {
    fermeApresScript_ = false;
    QTimer::singleShot(0, this, [this, code] {
        close();
        emit terminationRequested(code);
    });
}

// ---- scripts arriving from elsewhere ------------------------------------------------------

void FQOR::showScriptTab() {
    selectTag(tagZAV);
    if (activeTag() == tagZAV) tabChanged();
}

bool FQOR::openTextInEditor(const QString& title, const QString& text) {
    if (!scriptEditor_->openText(title, text)) return false;
    showScriptTab();
    return true;
}

bool FQOR::openScriptInEditor(const QString& path) {
    if (scriptEditor_->held() || !scriptEditor_->load(path)) return false;
    showScriptTab();
    return true;
}

void FQOR::dragEnterEvent(QDragEnterEvent* event) {
    if (ongletScript_ && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void FQOR::dropEvent(QDropEvent* event) {
    if (!ongletScript_ || !event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    scriptEditor_->dropFiles(event->mimeData()->urls());
}

}  // namespace qor
