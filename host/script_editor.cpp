// The script tab's editor: text commands on lines, the recent-script list,
// reading and writing script files (UTF-8 when valid, else CP1252; CRLF), the
// file and edit commands and the log pane.
#include "script_editor.h"

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "message_boxes.h"
#include "qt_names.h"
#include "text_codec.h"
#include "zav_host.h"

namespace qor {

namespace {

// The pieces of a text, each ending after its '\n' (the last may lack one).
QStringList linesOf(const QString& text) {
    QStringList lines;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        // end points just past the '\n', or to the end of the text for a last line without one.
        // For example, "a\nb" gives "a\n" and "b", and an empty text gives no lines.
        end = end < 0 ? text.size() : end + 1;
        lines << text.mid(at, end - at);
        at = end;
    }
    return lines;
}

QString twoSpaces() { return QStringLiteral("  "); }

// Editor selections carry paragraph separators in place of line feeds.
QString plainSelection(QString text) {
    // selectedText() gives U+2029 between paragraphs and may hold U+2028. Both become '\n', so the
    // line commands see ordinary lines.
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    text.replace(QChar(0x2028), QLatin1Char('\n'));
    return text;
}

// File text with CR, LF or CRLF line ends, as editor text; the final line end
// is the file's, not an empty last line.
QString editorText(const QByteArray& bytes, bool& utf8) {
    std::string_view raw(bytes.constData(), std::size_t(bytes.size()));
    // isValidUtf8 decides the decoding: valid bytes are read as UTF-8, and anything else goes
    // through fromEngine as CP1252. The flag tells writeTo which one to keep.
    utf8 = zavhost::isValidUtf8(raw);
    QString text = utf8 ? QString::fromUtf8(bytes) : fromEngine(raw);
    // CRLF must become LF before lone CRs are replaced; otherwise "\r\n" would give two line
    // feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one final line end is dropped, so "a\r\n\r\n" becomes "a\n" and keeps its empty last
    // line.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

}  // namespace

// ---- line commands --------------------------------------------------------------------------

QString toggleComment(const QString& text) {
    QString out;
    // Each line is judged on its own, so a mixed selection flips line by line. A line with spaces
    // before its "//" counts as uncommented and gains another "//".
    for (const QString& line : linesOf(text))
        out += line.startsWith(QStringLiteral("//")) ? line.mid(2) : QStringLiteral("//") + line;
    return out;
}

QString indent(const QString& text) {
    // For example, "a\nb\n" gives "  a\n  b\n". No spaces follow the final '\n', so the line after
    // a selection is not touched.
    QString out = twoSpaces();
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == QLatin1Char('\n') && i + 1 < text.size()) out += twoSpaces();
    }
    return out;
}

std::optional<QString> unindent(const QString& text) {
    QString out;
    qsizetype at = 0;
    while (at < text.size()) {
        // A text that does not begin with two spaces gives nullopt. Later lines are tested only
        // when they are reached.
        if (!text.mid(at).startsWith(twoSpaces())) return std::nullopt;
        qsizetype feed = text.indexOf(QLatin1Char('\n'), at);
        // With no further '\n', or one within three characters (a line of just the two spaces, or
        // one more character), the two spaces are removed and the rest is kept as is. For example,
        // "  \n  x" gives "\n  x".
        if (feed < 0 || feed - at < 3) return out + text.mid(at + 2);
        out += text.mid(at + 2, feed + 1 - (at + 2));
        at = feed + 1;
    }
    // An empty text gives an empty result, not nullopt. For example, "  a\n  b\n" gives "a\nb\n".
    return out;
}

QString trimWordStart(const QString& word) {
    QString w = word;
    // The loop stops at a letter A..Z in either case, or when one character is left. So "(mot"
    // gives "mot", "((" gives "(", and a non-empty word never becomes empty.
    while (w.size() > 1) {
        char16_t c = w[0].toUpper().unicode();
        if (c >= u'A' && c <= u'Z') break;
        w.remove(0, 1);
    }
    return w;
}

// ---- recent scripts -------------------------------------------------------------------------

void RecentScripts::add(const QString& path) {
    int end = 0;
    // The scan stops at the first empty place, which ends the list. A match found before it
    // returns at once and leaves the order unchanged.
    for (; end < kSize; ++end) {
        if (items_[std::size_t(end)] == path) return;
        if (items_[std::size_t(end)].isEmpty()) break;
    }
    // Starting from min(end, 15), each entry moves one place down, over the empty place or, in a
    // full list, over the 16th, which is lost. With three paths, end is 3 and places 2..0 move to
    // 3..1.
    for (int i = std::min(end, kSize - 1); i > 0; --i) items_[std::size_t(i)] = items_[std::size_t(i - 1)];
    items_[0] = path;
}

void RecentScripts::set(int index, const QString& path) {
    // An index outside 0..15 is ignored.
    if (index >= 0 && index < kSize) items_[std::size_t(index)] = path;
}

bool RecentScripts::empty() const {
    // Every place is checked, not only the first, because set() can leave gaps.
    return std::all_of(items_.begin(), items_.end(), [](const QString& s) { return s.isEmpty(); });
}

// ---- the widgets --------------------------------------------------------------------------

ScriptEditor::ScriptEditor(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pEditeurZAV"));
    buildWidgets();
    connect(mZAV, &QPlainTextEdit::textChanged, this, [this] {
        // Only the first edit after a clean state emits captionChanged through setModified; later
        // edits keep the mark without new signals.
        if (!modified_) setModified(true);
    });
    connect(bGotoLine, &QPushButton::clicked, this, &ScriptEditor::gotoLine);
    connect(edGotoLine, &QLineEdit::returnPressed, this, &ScriptEditor::gotoLine);
    connect(bComment, &QPushButton::clicked, this, &ScriptEditor::commentLines);
    connect(bIndent, &QPushButton::clicked, this, &ScriptEditor::indentLines);
    connect(bUnindent, &QPushButton::clicked, this, &ScriptEditor::unindentLines);
    // The filter on the editor catches its keys. The one on its viewport catches the mouse and
    // drop events, which the viewport receives.
    mZAV->installEventFilter(this);
    mZAV->viewport()->installEventFilter(this);
}

void ScriptEditor::buildWidgets() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    sZAV = named(new QSplitter(Qt::Vertical), "sZAV");
    auto* pZAV = named(new QWidget, "pZAV");
    auto* p = new QVBoxLayout(pZAV);
    p->setContentsMargins(0, 0, 0, 0);
    mZAV = named(new QPlainTextEdit, "mZAV");
    mZAV->setLineWrapMode(QPlainTextEdit::NoWrap);
    mZAV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mZAV->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    p->addWidget(mZAV, 1);
    auto* line = named(new QWidget, "pLineZAV");
    auto* l = new QHBoxLayout(line);
    l->setContentsMargins(0, 0, 0, 0);
    lPositionSaisie = named(new QLabel, "lPositionSaisie");
    lPositionSaisie->setMinimumWidth(120);
    bGotoLine = named(new QPushButton(u("Aller ligne:")), "bGotoLine");
    edGotoLine = named(new QLineEdit(QStringLiteral("1")), "edGotoLine");
    edGotoLine->setMaximumWidth(70);
    bComment = named(new QPushButton(QStringLiteral("//")), "bComment");
    bComment->setToolTip(u("ajoute ou enlève des signes // de commentaire en début de ligne (CTRL /)"));
    bIndent = named(new QPushButton(QStringLiteral(">>")), "bIndent");
    bIndent->setToolTip(u("décale la ligne de 2 caractères vers la droite (CTRL ->"));
    bUnindent = named(new QPushButton(QStringLiteral("<<")), "bUnindent");
    bUnindent->setToolTip(u("décale la ligne de 2 caractères vers la gauche (CTRL <-)"));
    for (QPushButton* b : {bComment, bIndent, bUnindent}) b->setMaximumWidth(40);
    l->addWidget(lPositionSaisie, 1);
    l->addWidget(bGotoLine);
    l->addWidget(edGotoLine);
    l->addWidget(bComment);
    l->addWidget(bIndent);
    l->addWidget(bUnindent);
    p->addWidget(line);
    mLog = named(new QPlainTextEdit, "mLog");
    mLog->setReadOnly(true);
    mLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The log keeps at most 1000 lines; the oldest are removed first.
    mLog->setMaximumBlockCount(1000);
    sZAV->addWidget(pZAV);
    sZAV->addWidget(mLog);
    // A larger window gives its height to the editor; the log keeps its own.
    sZAV->setStretchFactor(0, 1);
    sZAV->setStretchFactor(1, 0);
    sZAV->setChildrenCollapsible(false);
    lay->addWidget(sZAV, 1);
    // This call comes last because showPosition reads mZAV and writes lPositionSaisie, which must
    // both exist.
    showPosition();
}

void ScriptEditor::addMenuCommands(QMenu* fichier, QAction* before) {
    // Each action is inserted before `before` in call order, so the commands appear in the menu in
    // the order written here.
    auto action = [&](const char* name, const char* text, QKeyCombination key) {
        auto* a = named(new QAction(u(text), fichier), name);
        a->setShortcut(QKeySequence(key));
        // WindowShortcut makes the keys work anywhere in this window, not only while the menu is
        // open.
        a->setShortcutContext(Qt::WindowShortcut);
        fichier->insertAction(before, a);
        return a;
    };
    menuNouveauZAV = action("menuNouveauZAV", "&Nouveau script ZAV", Qt::CTRL | Qt::Key_N);
    menuOuvrirZAV = action("menuOuvrirZAV", "&Ouvrir script ZAV...", Qt::CTRL | Qt::Key_O);
    menuReouvrirZAV = named(new QMenu(u("Réouvrir script"), fichier), "menuReouvrirZAV");
    reouvrirAction_ = fichier->insertMenu(before, menuReouvrirZAV);
    reouvrirAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    reouvrirAction_->setShortcutContext(Qt::WindowShortcut);
    for (int i = 0; i < RecentScripts::kSize; ++i) {
        QAction* item = menuReouvrirZAV->addAction(QString());
        item->setObjectName(QStringLiteral("menuScript%1").arg(i + 1));
        item->setProperty("tag", i + 1);
        // The path is read from recent_ when the item is triggered, so each item loads whatever
        // its place holds then. The tag runs 1..16, while the place is i, 0..15.
        connect(item, &QAction::triggered, this, [this, i] { load(recent_.at(i)); });
        recentItems_[std::size_t(i)] = item;
    }
    menuEnregistrerZAV = action("menuEnregistrerZAV", "&Enregistrer script ZAV", Qt::CTRL | Qt::Key_E);
    menuEnregistrerSousZAV = action("menuEnregistrerSousZAV", "Enregistrer script ZAV sous...", Qt::CTRL | Qt::Key_S);
    N2 = fichier->insertSeparator(before);
    N2->setObjectName(QStringLiteral("N2"));
    connect(menuNouveauZAV, &QAction::triggered, this, &ScriptEditor::nouveau);
    connect(menuOuvrirZAV, &QAction::triggered, this, &ScriptEditor::ouvrir);
    connect(menuEnregistrerZAV, &QAction::triggered, this, &ScriptEditor::enregistrer);
    connect(menuEnregistrerSousZAV, &QAction::triggered, this, &ScriptEditor::enregistrerSous);
    // The shortcut opens the list where the caret is.
    connect(reouvrirAction_, &QAction::triggered, this, [this] {
        // A disabled submenu, with no recent script or during a run, stays closed.
        if (menuReouvrirZAV->isEnabled())
            menuReouvrirZAV->popup(mZAV->viewport()->mapToGlobal(mZAV->cursorRect().bottomLeft()));
    });
    // The items were created with no text; this fills and shows them.
    refreshRecentMenu();
}

void ScriptEditor::setMenuVisible(bool visible) {
    // N2 is the separator. The null checks cover calls made before addMenuCommands.
    for (QAction* a : {menuNouveauZAV, menuOuvrirZAV, reouvrirAction_, menuEnregistrerZAV, menuEnregistrerSousZAV, N2})
        if (a != nullptr) a->setVisible(visible);
}

void ScriptEditor::refreshRecentMenu() {
    // There is nothing to do until addMenuCommands has built the submenu.
    if (menuReouvrirZAV == nullptr) return;
    for (int i = 0; i < RecentScripts::kSize; ++i) {
        QString path = recent_.at(i);
        QAction* item = recentItems_[std::size_t(i)];
        // A single '&' would mark a shortcut letter in a menu text, so it is doubled to show as
        // written.
        item->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setVisible(!path.isEmpty());
    }
    menuReouvrirZAV->setEnabled(!recent_.empty());
}

// ---- state ----------------------------------------------------------------------------------

void ScriptEditor::setRunState(bool running, bool paused) {
    // A paused run holds the script against drops and openText, but only a running one disables
    // the file commands.
    held_ = running || paused;
    for (QAction* a : {menuNouveauZAV, menuOuvrirZAV, reouvrirAction_, menuEnregistrerZAV, menuEnregistrerSousZAV})
        if (a != nullptr) a->setEnabled(!running);
    // The submenu also needs a non-empty list, as in refreshRecentMenu.
    if (menuReouvrirZAV != nullptr) menuReouvrirZAV->setEnabled(!running && !recent_.empty());
}

QString ScriptEditor::caption(const QString& prefix) const {
    // For example, prefix "X: " on a modified new script gives "X: (Nouveau)*".
    return prefix + path_ + (modified_ ? QStringLiteral("*") : QString());
}

QString ScriptEditor::runText(int* firstLine) const {
    QTextCursor c = mZAV->textCursor();
    if (firstLine != nullptr)
        *firstLine = c.hasSelection() ? mZAV->document()->findBlock(c.selectionStart()).blockNumber() : 0;
    return c.hasSelection() ? plainSelection(c.selectedText()) : mZAV->toPlainText();
}

void ScriptEditor::setModified(bool modified) {
    modified_ = modified;
    // Every call emits, even with an unchanged value, so the caption follows each save.
    emit captionChanged();
}

void ScriptEditor::replaceScript(const QString& text, const QString& path) {
    mZAV->setPlainText(text);
    path_ = path;
    // This must follow setPlainText: that edit fires textChanged, which has just set the modified
    // mark.
    setModified(false);
    showPosition();
}

void ScriptEditor::appendLog(const QString& line) {
    QString text = line;
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    mLog->appendPlainText(text);
}

// ---- file commands --------------------------------------------------------------------------

bool ScriptEditor::askSave() {
    if (!modified_) return true;
    switch (showMessage(window(), Msg::scriptModifie)) {
        case QMessageBox::Yes:
            // A save that fails or is cancelled returns false, so the caller stops and the text is
            // kept.
            return enregistrer();
        case QMessageBox::No:
            return true;
        default:
            // Any other answer, such as Cancel or a closed box, stops the caller.
            return false;
    }
}

bool ScriptEditor::nouveau() {
    if (!askSave()) return false;
    // A new script is written as CP1252 unless its text needs UTF-8 (see writeTo).
    utf8_ = false;
    replaceScript(QString(), newPath());
    emit scriptReplaced();
    appendLog(u("Nouveau script"));
    return true;
}

bool ScriptEditor::ouvrir() {
    if (!askSave()) return false;
    QString path = chooseFile(false);
    // An empty path means the dialog was cancelled.
    return !path.isEmpty() && loadFile(path);
}

// The recent items and drops use this: the question first, then the read.
bool ScriptEditor::load(const QString& path) { return askSave() && loadFile(path); }

bool ScriptEditor::loadFile(const QString& path) {
    QFile file(path);
    // An empty path, such as that of an empty recent place, and an unreadable file both get the
    // message.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        showMessage(window(), Msg::ouvertureScript, {path});
        return false;
    }
    QByteArray bytes = file.readAll();
    // editorText sets utf8_, so a later save keeps the file's encoding.
    replaceScript(editorText(bytes, utf8_), path);
    appendLog(u("Script %1 chargé").arg(path));
    // A path already in the list keeps its place there.
    recent_.add(path);
    refreshRecentMenu();
    emit scriptReplaced();
    return true;
}

bool ScriptEditor::enregistrer() {
    // A script never saved still has newPath() as its path, so it goes through the dialog.
    if (path_ == newPath()) return enregistrerSous();
    if (!writeTo(path_)) return false;
    setModified(false);
    appendLog(u("Script %1 enregistré").arg(path_));
    return true;
}

bool ScriptEditor::enregistrerSous() {
    QString path = chooseFile(true);
    if (path.isEmpty()) return false;
    // A name without any dot gets ".zav". A name with a dot, such as "a.txt", is kept as given.
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.'))) path += QStringLiteral(".zav");
    if (!writeTo(path)) return false;
    path_ = path;
    setModified(false);
    appendLog(u("Script %1 enregistré").arg(path_));
    recent_.add(path_);
    refreshRecentMenu();
    return true;
}

bool ScriptEditor::openText(const QString& title, const QString& text) {
    // While held, the call returns false before any question is asked.
    if (held_ || !askSave()) return false;
    utf8_ = false;
    replaceScript(text, newPath());
    emit scriptReplaced();
    appendLog(u("Script %1 chargé").arg(title));
    // The text is in no file yet: closing asks before losing it.
    setModified(!text.isEmpty());
    return true;
}

bool ScriptEditor::dropFiles(const QList<QUrl>& urls) {
    if (held_ || urls.isEmpty()) return false;
    QString path = urls.constLast().toLocalFile();
    QString name = QFileInfo(path).fileName();
    // Only names containing ".zav" or ".ZAV" are loaded; other files return false.
    if (!name.contains(QStringLiteral(".zav")) && !name.contains(QStringLiteral(".ZAV"))) return false;
    return load(path);
}

// CRLF line ends; the encoding the file was read in, CP1252 for a new script,
// UTF-8 whenever CP1252 cannot hold the text (nothing is lost).
bool ScriptEditor::writeTo(const QString& path) {
    QString text = mZAV->toPlainText();
    // editorText drops the final line end on reading, so it is added back here. An empty script is
    // written as zero bytes.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // A file read as UTF-8 skips CP1252. Otherwise toEngine gives nullopt when CP1252 cannot hold
    // the text, and UTF-8 is used.
    std::optional<std::string> cp1252 = utf8_ ? std::nullopt : toEngine(text);
    QByteArray bytes = cp1252 ? QByteArray::fromStdString(*cp1252) : text.toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        showMessage(window(), Msg::ecritureImpossible, {path});
        return false;
    }
    // This is set only after success. Once the text has needed UTF-8, later saves stay UTF-8.
    utf8_ = !cp1252.has_value();
    return true;
}

QString ScriptEditor::chooseFile(bool saving) {
    QFileDialog dialog(window(), saving ? u("Enregistrer un script ZAV") : u("Ouvrir un script ZAV"));
    dialog.setObjectName(QStringLiteral("OpenDialogZAV"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({u("Scripts ZAV (*.zav)"), u("Tous (*)")});
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // ExistingFile makes the open dialog refuse names that do not exist.
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (saving) dialog.setDefaultSuffix(QStringLiteral("zav"));
    // A new script leaves the dialog in its default directory.
    if (path_ != newPath()) dialog.setDirectory(QFileInfo(path_).absolutePath());
    // An empty string tells the callers the dialog was cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// ---- editing --------------------------------------------------------------------------------

void ScriptEditor::lineCommand(const std::function<std::optional<QString>(const QString&)>& change) {
    QTextCursor c = mZAV->textCursor();
    // The scroll position is saved first, because inserting text scrolls the view to the cursor.
    int firstVisible = mZAV->verticalScrollBar()->value();
    if (c.hasSelection()) {
        std::optional<QString> result = change(plainSelection(c.selectedText()));
        // nullopt, a refused unindent, leaves both the text and the selection as they were.
        if (!result) return;
        int start = c.selectionStart();
        c.insertText(*result);
        c.setPosition(start);
        // The new text is selected again so the command can be repeated, for example indenting
        // twice.
        c.setPosition(start + int(result->size()), QTextCursor::KeepAnchor);
        mZAV->setTextCursor(c);
        mZAV->verticalScrollBar()->setValue(firstVisible);
        return;
    }
    QTextBlock block = c.block();
    // Without a selection only the caret's block changes, and block.text() holds no line end.
    if (std::optional<QString> result = change(block.text())) {
        QTextCursor line(block);
        // Selecting to the end of the block replaces the line's text but keeps its line end.
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.insertText(*result);
    }
    // Even after a refused change the caret moves to the next line, so repeated Ctrl+/ walks down
    // the script. On the last line it stays there.
    keepCaretLine(block.blockNumber() + 1, firstVisible);
}

// The caret goes to the start of line `block` (the last line at most) and the
// first visible line stays where it was.
void ScriptEditor::keepCaretLine(int block, int firstVisible) {
    QTextDocument* doc = mZAV->document();
    QTextCursor c(doc->findBlockByNumber(std::clamp(block, 0, doc->blockCount() - 1)));
    mZAV->setTextCursor(c);
    mZAV->verticalScrollBar()->setValue(firstVisible);
    showPosition();
}

void ScriptEditor::commentLines() {
    lineCommand([](const QString& text) { return std::optional<QString>(toggleComment(text)); });
}

void ScriptEditor::indentLines() {
    lineCommand([](const QString& text) { return std::optional<QString>(indent(text)); });
}

void ScriptEditor::unindentLines() {
    lineCommand([](const QString& text) { return unindent(text); });
}

// Numbers beyond the script go to its first or last line.
void ScriptEditor::gotoLine() {
    bool ok = false;
    // Surrounding spaces are ignored. A field such as "12a" or an empty one is refused with a
    // message.
    int line = edGotoLine->text().trimmed().toInt(&ok);
    if (!ok) {
        showMessage(window(), Msg::entierInvalide, {edGotoLine->text()});
        return;
    }
    QTextDocument* doc = mZAV->document();
    mZAV->setTextCursor(QTextCursor(doc->findBlockByNumber(std::clamp(line, 1, doc->blockCount()) - 1)));
    mZAV->ensureCursorVisible();
    mZAV->setFocus();
    showPosition();
}

void ScriptEditor::showPosition() {
    // A block is a line, so an empty editor shows "Ligne 1 / 1".
    lPositionSaisie->setText(
        u("Ligne %1 / %2").arg(mZAV->textCursor().blockNumber() + 1).arg(mZAV->document()->blockCount()));
}

bool ScriptEditor::editorKey(QKeyEvent* key) {
    // Only Ctrl combinations are commands; returning false lets other keys reach the editor.
    if (!(key->modifiers() & Qt::ControlModifier)) return false;
    switch (key->key()) {
        case Qt::Key_Slash:
            commentLines();
            return true;
        case Qt::Key_Right:
            indentLines();
            return true;
        case Qt::Key_Left:
            unindentLines();
            return true;
        default:
            return false;
    }
}

void ScriptEditor::afterDoubleClick() {
    QTextCursor c = mZAV->textCursor();
    if (!c.hasSelection()) return;
    // The selection end stays where it is and the start moves past the trimmed characters, so
    // "(mot" keeps "mot".
    QString word = c.selectedText();
    QString kept = trimWordStart(word);
    int end = c.selectionEnd();
    c.setPosition(end - int(kept.size()));
    c.setPosition(end, QTextCursor::KeepAnchor);
    mZAV->setTextCursor(c);
}

bool ScriptEditor::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        // Files dropped on the editor are opened, not inserted as text.
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // Drags without URLs, such as plain text, go on to the editor's own handling.
            if (!drop->mimeData()->hasUrls()) break;
            // Enter and move events must be accepted too, or the drop would never arrive.
            drop->acceptProposedAction();
            if (event->type() == QEvent::Drop) dropFiles(drop->mimeData()->urls());
            return true;
        }
        case QEvent::KeyPress:
            // Only the editor's own key presses are checked for commands.
            if (watched == mZAV && editorKey(static_cast<QKeyEvent*>(event))) return true;
            break;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
            // The label is refreshed after keys and clicks, which may have moved the caret.
            showPosition();
            break;
        case QEvent::MouseButtonDblClick:
            // The editor makes its word selection only after this filter returns, so the trim runs
            // from a zero-delay timer once the event is handled.
            QTimer::singleShot(0, this, &ScriptEditor::afterDoubleClick);
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qor
