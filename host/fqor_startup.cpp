// Start-up, settings and shutdown of the main window: the first activation and
// its engine calls in order, the settings read back and written on close, the
// close questions while something runs, factory settings and the failure path.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <stdexcept>

#include "fqor.h"
#include "message_boxes.h"
#include "qor_version.h"
#include "qt_names.h"
#include "results_pane.h"
#include "script_editor.h"
#include "text_codec.h"
#include "zav_host.h"

namespace qor {

namespace {

// Spin boxes and check boxes of the "Onglets" section: value name = control
// name, with the first-start value.
struct TabField {
    // Name of the stored value and of the control that shows it. readTabFields and writeTabFields
    // look the control up with findChild, so a name with no matching control is skipped on both
    // read and write.
    const char* name;
    // Value used when the store has none. For check boxes, any non-zero value means checked.
    int fallback;
};
// Each name must equal an object name set in fqor_tabs.cpp, such as "cseLgMin" plus the suffix
// "Mas" given to the lengths builder; findChild matches case-sensitively.
constexpr TabField kTabSpins[] = {
    {"cseLgMinInc", 2},     {"cseLgMaxInc", 15}, {"cseLgMinMas", 2},  {"cseLgMaxMas", 15}, {"cseNbLettresCon", 2},
    {"cseNbLettresPas", 0}, {"cseLgMinCon", 2},  {"cseLgMaxCon", 15}, {"cseLgMinPas", 2},  {"cseLgMaxPas", 15},
    {"cseLgMinExp", 2},     {"cseLgMaxExp", 15}, {"cseLgMinAna", 2},  {"cseLgMaxAna", 15}, {"cseNbMinAna", 1},
    {"cseNbMaxAna", 5},     {"cseLgMinLex", 2},  {"cseLgMaxLex", 15}, {"cseLgMinPuz", 2},  {"cseLgMaxPuz", 15},
    {"cseNbMinPuz", 1},     {"cseNbMaxPuz", 5},  {"cseLgMinBog", 3},  {"cseLgMaxBog", 15}, {"cseGridH", 4},
    {"cseGridV", 4},
};
// The check-box names differ in case between pages ("cbLgminMas" against "cbLgMinAna") and must
// stay exactly as the page builders set them.
constexpr TabField kTabChecks[] = {
    {"cbLgminMas", 1}, {"cbLgmaxMas", 0}, {"cbLgminExp", 1}, {"cbLgmaxExp", 0}, {"cbLgMinAna", 1}, {"cbLgMaxAna", 0},
    {"cbLgMinPuz", 1}, {"cbLgMaxPuz", 0}, {"cbLgMinBog", 1}, {"cbLgMaxBog", 0}, {"cbTrier", 0},
};

// The dictionary shipped with the program: built beside it, or installed.
QString defaultDictionary() {
    // Candidates are tried in order and the first existing file wins: two paths relative to the
    // executable's folder, then the build-time and install-time paths from the macros. With none
    // present the result is empty, which startDictionaryList treats as no shipped dictionary.
    QDir exe(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {exe.filePath(QStringLiteral("../data/francais.qor")),
          exe.filePath(QStringLiteral("../share/verbolune/francais.qor")), QStringLiteral(QOR_DEFAULT_DICO_BUILD),
          QStringLiteral(QOR_DEFAULT_DICO_INSTALLED)})
        if (QFile::exists(candidate)) return QDir::cleanPath(candidate);
    return {};
}

// Turns a stored name and height into a font. On screen a negative height is a pixel size, so -17
// gives 17 pixels. On paper, or for a positive height, the absolute value is a point size of at
// least 1: -17 on paper gives 17 points, and 0 gives 1 point.
QFont namedFont(const QString& name, int height, const QFont& reference, bool paper) {
    if (name == QStringLiteral("(default)")) return reference;
    QFont f(name);
    if (height < 0 && !paper)
        f.setPixelSize(-height);
    else
        f.setPointSize(std::max(1, std::abs(height)));
    return f;
}

}  // namespace

// Writes only while the verbose setting is on; appendLog writes unconditionally.
void FQOR::verboseLog(const QString& line) {
    if (par_.verbose) appendLog(line);
}

void FQOR::appendLog(const QString& line) { scriptEditor_->appendLog(line); }

// ---- first activation ---------------------------------------------------------------------

void FQOR::firstActivation() {
    // Read before anything else, so the first start-up lines already follow the stored verbose
    // choice.
    par_.verbose = store_.readBool(kParametres, QStringLiteral("verbose"), false);
    verboseLog(u("QOR:: entrée dans FormActivate"));
    // The UNINSTALL argument wipes every stored value and closes. terminate clears
    // sauveParametres_, so closing does not write them back.
    if (args_.first == QStringLiteral("UNINSTALL")) {
        verboseLog(u("QOR:: UNINSTALL requested"));
        store_.removeAll();
        terminate(0);
        return;
    }
    // enCours_ stays true through start-up: closeQuery asks before closing, and startupSteps reads
    // it back to learn whether the failure path ran.
    enCours_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only exceptions derived from std::exception reach the failure path here.
    try {
        startupSteps();
    } catch (const std::exception&) {
        startupFailure();
    }
}

// Order matters. readLayout restores the active page before readCommandLine checks it, the engine
// is created only after every setting is read, and dictionaries need the engine.
void FQOR::startupSteps() {
    readParametres();
    readFonts();
    readSortChoice();
    readLetterData();
    readLayout();
    readCommandLine();
    readTabFields();
    if (!createEngine()) {
        // The requested interface version is shown as eight zero-padded upper-case hexadecimal
        // digits; 0x01020304 would read "01020304".
        showMessage(this, Msg::echecInterface,
                    {QStringLiteral("%1").arg(ZAV_INTERFACE_VERSION, 8, 16, QLatin1Char('0')).toUpper()});
        startupFailure();
        return;
    }
    loadStartDictionaries();
    if (!enCours_) return;  // the failure path ran
    // Also reached when no dictionary was found, since that case leaves enCours_ set.
    finalTouches();
}

void FQOR::readParametres() {
    // Each value is read from kParametres, and the given fallback is used when the value is
    // absent.
    auto b = [this](const char* name, bool fallback) {
        return store_.readBool(kParametres, QString::fromLatin1(name), fallback);
    };
    auto i = [this](const char* name, int fallback) {
        return store_.readInt(kParametres, QString::fromLatin1(name), fallback);
    };
    par_.fontForMenu = b("fontForMenu", false);
    par_.afficheImage = b("afficheImage", true);
    // The splash appears as soon as its setting is known, before the remaining settings are read.
    if (par_.afficheImage) showSplash();
    verboseLog(QStringLiteral("QOR %1").arg(QString::fromLatin1(kQorVersion)));
    par_.selAbort = b("selAbort", true);
    par_.clearLog = b("clearLog", false);
    par_.dumpVarAbend = b("dumpVarAbend", true);
    par_.dumpVarAbort = b("dumpVarAbort", false);
    par_.afficheAstuce = b("afficheAstuce", true);
    par_.afficheTailleDico = b("afficheTailleDico", true);
    par_.interfaceSimple = b("InterfaceSimple", true);
    par_.colorerMots = b("colorerMots", false);
    par_.elimineDoublons = b("elimineDoublons", true);
    par_.isNatif = b("isNatif", false);
    par_.rechargeDernierZAV = b("rechargeDernierZAV", true);
    // Engine sizes and counts; fillOptions later casts them to unsigned 32-bit values.
    par_.mainVar = i("MainVar", 200003);
    par_.localVar = i("LocalVar", 1009);
    par_.cpuMult = i("CpuMult", 1);
    par_.cpuAdd = i("CpuAdd", 1);
    par_.phChunkNb = i("PhChunkNb", 102400);
    par_.phChunkNbT = i("PhChunkNbT", 102400);
    par_.stackSz = i("StackSz", 128);
    par_.checkUpdates = b("checkUpdates", false);
    // The update check starts here, during the read, and only when enabled.
    if (par_.checkUpdates) startVersionCheck();
}

void FQOR::readFonts() {
    auto s = [this](const char* name) {
        return store_.readString(kParametres, QString::fromLatin1(name), QStringLiteral("(default)"));
    };
    // Every font name defaults to "(default)" and every height to -17, which namedFont reads as 17
    // pixels on screen or 17 points on paper.
    auto h = [this](const char* name) { return store_.readInt(kParametres, QString::fromLatin1(name), -17); };
    par_.printerFontName = s("PrinterFontName");
    par_.printerFontHeight = h("PrinterFontHeight");
    par_.screenFontName = s("ScreenFontName");
    par_.screenFontHeight = h("ScreenFontHeight");
    par_.formsFontName = s("FormsFontName");
    par_.formsFontHeight = h("FormsFontHeight");
    // Reference for a "(default)" printer font: the application font at 10 points.
    QFont printerDefault = QApplication::font();
    printerDefault.setPointSize(10);
    printerFont_ = namedFont(par_.printerFontName, par_.printerFontHeight, printerDefault, true);
    verboseLog(u("QOR:: paramètres d'impression relus"));
    // The screen font goes to the input fields. With "(default)" every field takes the current
    // font of reMots.
    applyFieldFont(namedFont(par_.screenFontName, par_.screenFontHeight, reMots->font(), false));
    verboseLog(u("QOR:: polices des champs de saisie mises à jour"));
    // The forms font is applied only when one is named; otherwise the window keeps its font.
    if (par_.formsFontName != QStringLiteral("(default)"))
        setFont(namedFont(par_.formsFontName, par_.formsFontHeight, font(), false));
    applyMenuFont();
    verboseLog(u("QOR:: polices des TForm mises à jour"));
}

void FQOR::applyFieldFont(const QFont& font) {
    // Walks every descendant widget. The line edit inside a combo box is skipped because the combo
    // box itself gets the font.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) != nullptr && qobject_cast<QComboBox*>(w->parentWidget()) != nullptr) continue;
        // Only reMots, line edits, combo boxes and plain-text editors change; labels, buttons and
        // other widgets keep their fonts.
        if (w == reMots || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QPlainTextEdit*>(w))
            w->setFont(font);
    }
}

void FQOR::readSortChoice() {
    // Both values default to 0: ascending and alphabetic.
    int sens = store_.readInt(kTri, QStringLiteral("SensTri"), 0);
    int critere = store_.readInt(kTri, QStringLiteral("CritereTri"), 0);
    // Blocks the six buttons' signals while the stored choice is set, so their slots do not run.
    // The blockers release on return. Sens 0 is ascending and anything else descending; criteria
    // 0, 1, 2 pick their buttons and any other value picks rbValeur.
    QSignalBlocker b1(rbAlpha), b2(rbEnvers), b3(rbTaille), b4(rbValeur), b5(rbCroissant), b6(rbDecroissant);
    (sens == 0 ? rbCroissant : rbDecroissant)->setChecked(true);
    (critere == 0 ? rbAlpha : critere == 1 ? rbEnvers : critere == 2 ? rbTaille : rbValeur)->setChecked(true);
}

void FQOR::readLetterData() {
    // The fallback URL is used when the store holds none.
    urlDictionnaire_ = store_.readString(kAideSection, QStringLiteral("UrlDictionnaire"),
                                         QStringLiteral("https://fr.wiktionary.org/wiki/"));
    // A stored set of the wrong length is not used: the fine set stays.
    QString set = store_.readString(kParametres, QStringLiteral("PhonemesChoix"), phonemesChoix_);
    // The stored set must have exactly kPhonemeCount characters and convert for the engine.
    // Otherwise phonemesChoix_ keeps its current value, which was also the read fallback.
    if (set.size() == qsizetype(zavhost::kPhonemeCount) && toEngine(set)) phonemesChoix_ = set;
    // An absent value reads as an empty string, which is what readNumberList receives for
    // letterValues_.
    readNumberList(store_.readString(kParametres, QStringLiteral("ValeursChoix"), QString()), letterValues_);
}

void FQOR::readLayout() {
    auto i = [this](const char* name, int fallback) {
        return store_.readInt(kDernier, QString::fromLatin1(name), fallback);
    };
    // Position fallbacks are 119, 66.
    move(i("Left", 119), i("Top", 66));
    // Size fallbacks are the current size, and the result is never below 400 by 300.
    resize(std::max(400, i("Width", width())), std::max(300, i("Height", height())));
    // The left pane's stored width defaults to its current one. The right pane gets the rest of
    // the window width, at least 50.
    int smain = i("SMain", sMain->sizes().value(0));
    sMain->setSizes({smain, std::max(50, width() - smain)});
    // The log pane gets its stored height out of the space the splitter has.
    int szav = i("SZAV", 160);
    QList<int> zav = sZAV->sizes();
    // Example: panes of 300 and 100 with a stored 160 become 240 and 160. Panes summing to 150
    // become 50 and 160, since the upper pane never drops below 50.
    sZAV->setSizes({std::max(50, zav.value(0) + zav.value(1) - szav), szav});
    lastAstuce_ = i("LastAstuce", 0);
    // The history is stored as lines. CR-LF, LF or CR all split it, and empty lines are dropped.
    QStringList history = store_.readString(kDernier, QStringLiteral("JeuxLettres"), QString())
                              .split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
    cbJeu->clear();
    // At most 16 entries enter the list. The first becomes the current text, or the text is empty
    // when there is no history.
    cbJeu->addItems(history.mid(0, 16));
    cbJeu->setEditText(history.value(0));
    verboseLog(u("QOR:: dernières positions relues"));
    int onglet = i("Onglet", 0);
    // An index outside 0 to count-1 falls back to the first page.
    pcOnglets->setCurrentIndex(onglet >= 0 && onglet < pcOnglets->count() ? onglet : 0);
    applyInterfaceMode();
}

// The script named on the command line, or the last one when the script tab
// comes back; an editor left empty carries no stored path, so that saving it
// cannot overwrite that file.
void FQOR::readCommandLine() {
    // Read before the branch. ScriptEditor::newPath() is the fallback and is later compared
    // against, to tell that no file is stored.
    QString stored = store_.readString(kFichier, QStringLiteral("FichierZAV"), ScriptEditor::newPath());
    readRecentScripts();
    // With a command-line argument the stored script is never reloaded.
    if (!args_.first.isEmpty()) {
        verboseLog(u("QOR:: ligne de commande ParamStr = %1 %2").arg(args_.first, args_.second));
        // Only these two spellings are checked, as substrings anywhere in the argument. Double
        // quotes are then stripped from the path.
        if (args_.first.contains(QStringLiteral(".zav")) || args_.first.contains(QStringLiteral(".ZAV"))) {
            QString path = args_.first;
            path.remove(QLatin1Char('"'));
            verboseLog(u("QOR:: lecture fichier ZAV en ligne de commande %1").arg(path));
            scriptEditor_->load(path);
            // A script given on the command line forces the full interface and opens the ZAV page.
            par_.interfaceSimple = false;
            applyInterfaceMode();
            selectTag(tagZAV);
        }
        // RUN or run starts the script at the end of start-up. RUNCLOSE or runclose does the same
        // and also sets fermeApresScript_. Other spellings, such as Run, set neither.
        lancementAuto_ = args_.second == QStringLiteral("RUN") || args_.second == QStringLiteral("run") ||
                         args_.second == QStringLiteral("RUNCLOSE") || args_.second == QStringLiteral("runclose");
        fermeApresScript_ = args_.second == QStringLiteral("RUNCLOSE") || args_.second == QStringLiteral("runclose");
        return;
    }
    // A reload needs the setting, a real stored path and the ZAV page active; readLayout has
    // already restored the page from its stored index.
    if (par_.rechargeDernierZAV && stored != ScriptEditor::newPath() && activeTag() == tagZAV) {
        verboseLog(u("QOR:: relecture dernier fichier ZAV %1").arg(stored));
        scriptEditor_->load(stored);
    }
}

void FQOR::readTabFields() {
    for (const TabField& f : kTabSpins) {
        auto* box = findChild<QSpinBox*>(QString::fromLatin1(f.name));
        if (box == nullptr) continue;
        // Signals are blocked per box while range and value change. The three handlers below then
        // run once, with every value in place.
        QSignalBlocker block(box);
        // Every box first gets 1 to 99. The two letter counts then widen to 0 to 99 and the grid
        // sizes become 2 to 40. QSpinBox clamps any stored value outside its range.
        box->setRange(1, 99);
        if (box == cseNbLettresCon || box == cseNbLettresPas) box->setRange(0, 99);
        if (box == cseGridH || box == cseGridV) box->setRange(2, 40);
        box->setValue(store_.readInt(kOnglets, QString::fromLatin1(f.name), f.fallback));
    }
    for (const TabField& f : kTabChecks) {
        auto* box = findChild<QCheckBox*>(QString::fromLatin1(f.name));
        if (box == nullptr) continue;
        QSignalBlocker block(box);
        box->setChecked(store_.readBool(kOnglets, QString::fromLatin1(f.name), f.fallback != 0));
    }
    (store_.readBool(kOnglets, QStringLiteral("rbLgidem"), true) ? rbLgidem : rbEntre)->setChecked(true);
    // 0 selects application, 1 injection, and any other value bijection; writeTabFields writes 0,
    // 1 or 2.
    int rule = store_.readInt(kOnglets, QStringLiteral("rbMasque"), 0);
    (rule == 0 ? rbApplication : rule == 1 ? rbInjection : rbBijection)->setChecked(true);
    // These handlers run after all values are set and no signals are blocked, so the dependent
    // controls follow the restored state.
    inclusModeChanged();
    lengthRules();
    tabChanged();
    verboseLog(u("QOR:: onglets remis à jour selon dernier usage"));
}

void FQOR::fillOptions() {
    // The option block holds pointers into letterValues_, tabPoints_ and the two phoneme buffers,
    // not copies of them, so those members must stay in place while the engine is in use.
    ZavParmlist& o = link_.options();
    o.version = ZAV_INTERFACE_VERSION;
    o.mainVar = std::uint32_t(par_.mainVar);
    o.localVar = std::uint32_t(par_.localVar);
    // The thread count is derived from the machine's ideal thread count together with the CpuMult
    // and CpuAdd settings.
    o.threads = zavhost::scriptThreads(unsigned(QThread::idealThreadCount()), par_.cpuMult, par_.cpuAdd);
    o.phChunkNb = std::uint32_t(par_.phChunkNb);
    o.phChunkNbT = std::uint32_t(par_.phChunkNbT);
    o.stackSz = std::uint32_t(par_.stackSz);
    o.maxResults = capacite_;
    o.letterValues = letterValues_.data();
    o.tabPoints = tabPoints_.data();
    // If phonemesChoix_ does not convert, the set built from default options is sent instead. The
    // reference set is always the fine one.
    fillBuffer(phonemesChoixBuf_, toEngine(phonemesChoix_).value_or(std::string(zavhost::phonemeSet({}))));
    fillBuffer(phonemesRefBuf_, zavhost::phonemeSet(zavhost::PhonemeSet::fine));
    o.phonemesChoix = phonemesChoixBuf_.data();
    o.phonemesRef = phonemesRefBuf_.data();
    o.afficheTailleDico = par_.afficheTailleDico;
    o.elimineDoublons = par_.elimineDoublons;
    o.verbose = par_.verbose;
    o.selAbort = par_.selAbort;
    o.dumpVarAbend = par_.dumpVarAbend;
    o.dumpVarAbort = par_.dumpVarAbort;
    o.traceVars = cbDebug->isChecked();
    o.colorerMots = par_.colorerMots;
}

bool FQOR::createEngine() {
    // Called before create so the engine starts with the settings. It is called again below, after
    // the type flag and Boggle points are read, and sendOptions then passes the updated block.
    fillOptions();
    // A false result makes startupSteps show the interface-version message and take the failure
    // path.
    if (!link_.create()) return false;
    if (par_.verbose) {
        const char* const* version = engine()->GetZAVVersion();
        // The packed version prints one byte per part, highest first, so 0x01020304 gives 1.2.3.4.
        // The obtained part is the engine's first version string, or empty when there is none.
        verboseLog(u("QOR:: interface ZAV créé, demandé = %1.%2.%3.%4, obtenu = %5")
                       .arg(ZAV_INTERFACE_VERSION >> 24)
                       .arg((ZAV_INTERFACE_VERSION >> 16) & 0xFF)
                       .arg((ZAV_INTERFACE_VERSION >> 8) & 0xFF)
                       .arg(ZAV_INTERFACE_VERSION & 0xFF)
                       .arg(version != nullptr && version[0] != nullptr ? fromEngine(version[0]) : QString()));
    }
    isTypeP_ = store_.readBool(kFichier, QStringLiteral("isTypeP"), false);
    // Every dictionary colour starts as the window text colour; startDictionaryList later
    // overwrites the stored ones, up to 50.
    colours_.fill(kWindowTextColour);
    par_.boggleColor = store_.readColour(kParametres, QStringLiteral("BoggleColor"), 255);
    // The default points are copied first, and the stored list is then read over them.
    auto points = zavhost::defaultBogglePoints();
    std::copy(points.begin(), points.end(), tabPoints_.begin());
    readNumberList(store_.readString(kParametres, QStringLiteral("TabPoints"), QString()), tabPoints_);
    fillOptions();
    link_.sendOptions();
    return true;
}

// Builds the list of dictionary paths handed to BuildDico, each path followed by ';'.
QString FQOR::startDictionaryList() {
    int count = store_.readInt(kFichier, QStringLiteral("DicoNbre"), 0);
    QString list;
    if (count <= 0) {
        // The default dictionary when one is named, else the dictionaries of
        // the current folder, else the one shipped with the program.
        if (qEnvironmentVariableIsSet("QOR_DICO_DEFAUT")) {
            QString named = qEnvironmentVariable("QOR_DICO_DEFAUT");
            return named.isEmpty() ? QString() : named + QLatin1Char(';');
        }
        // Every *.qor or *.QOR file of the working directory, sorted by name, as an absolute path.
        const QStringList found =
            QDir::current().entryList({QStringLiteral("*.qor"), QStringLiteral("*.QOR")}, QDir::Files, QDir::Name);
        for (const QString& name : found) list += QDir::current().absoluteFilePath(name) + QLatin1Char(';');
        if (list.isEmpty()) {
            QString fallback = defaultDictionary();
            if (!fallback.isEmpty()) list = fallback + QLatin1Char(';');
        }
        return list;
    }
    // Stored names run from Dico1 to DicoN. A missing entry reads as "dicovide" and still takes
    // its place in the list.
    for (int i = 1; i <= count; ++i) {
        list +=
            store_.readString(kFichier, QStringLiteral("Dico%1").arg(i), QStringLiteral("dicovide")) + QLatin1Char(';');
        // Only the first 50 dictionaries get a stored colour; the rest keep the colour set in
        // createEngine.
        if (i <= 50)
            colours_[std::size_t(i - 1)] =
                store_.readColour(kFichier, QStringLiteral("Couleur%1").arg(i), kWindowTextColour);
    }
    return list;
}

void FQOR::loadStartDictionaries() {
    QString list = startDictionaryList();
    // Start-up goes on without a dictionary: only the settings menu is disabled. enCours_ stays
    // set, so finalTouches still runs.
    if (list.isEmpty()) {
        appendLog(u("QOR:: aucun dictionnaire chargé"));
        MenuParametres->setEnabled(false);
        return;
    }
    // Paths are encoded as local file names for the engine.
    QByteArray files = QFile::encodeName(list);
    // A negative result takes the failure path, which clears enCours_ and so stops startupSteps.
    if (engine()->BuildDico(files.constData(), isTypeP_) < 0) {
        appendLog(u("QOR:: échec à la création du dictionnaire"));
        startupFailure();
        return;
    }
    // The case-mode check runs only for dictionaries not of type P.
    if (!isTypeP_) checkCaseMode();
    verboseLog(u("QOR:: dictionnaire interne créé"));
}

void FQOR::finalTouches() {
    refreshDescriptions();
    menuImprimer->setEnabled(false);
    menuEnregistrerSous->setEnabled(false);
    sbSuite->setEnabled(false);
    // The letters field accepts up to 2000 characters.
    cbJeu->lineEdit()->setMaxLength(2000);
    mDebut->setPlainText(u("ESOPE RES*"));
    mFin->setPlainText(u("* SE REPOSE"));
    static const char* const kFilters[] = {"(aucun)",    "Inclus",       "Contient",     "Contient pas",
                                           "Masque",     "Sauf masque",  "Lexique",      "Valeur min",
                                           "Valeur max", "Longueur min", "Longueur max", "Mot",
                                           "Sauf mot",   "Joker",        "Avant",        "Après"};
    // Sixteen filter names, all visible at once with setMaxVisibleItems(16). Index -1 leaves every
    // filter unselected.
    for (QComboBox* cb : cbFiltre) {
        cb->clear();
        for (const char* f : kFilters) cb->addItem(u(f));
        cb->setMaxVisibleItems(16);
        cb->setCurrentIndex(-1);
    }
    if (par_.afficheAstuce) conseils();
    verboseLog(u("QOR:: initialisation terminée"));
    // Closing writes settings only from here on. A close before this point, or after the failure
    // path, writes none.
    sauveParametres_ = true;
    // Restores the wait cursor set in firstActivation, if it is still active.
    if (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    enCours_ = false;
    started_ = true;
    setRunning(false);
    // Autorun comes from RUN or RUNCLOSE in readCommandLine. The log is cleared first only when
    // clearLog is on, and the word list is emptied.
    if (lancementAuto_) {
        verboseLog(u("QOR:: autorun du script ZAV chargé"));
        if (par_.clearLog) mLog->clear();
        reMots->setWords({});
        runScript();
    }
}

// Any failure of the first activation: offer factory settings, then end
// without writing settings.
void FQOR::startupFailure() {
    // Yes wipes the store. Either way the program ends with code 1, and through terminate it
    // writes no settings.
    if (showMessage(this, Msg::erreurLancement) == QMessageBox::Yes) store_.removeAll();
    sauveParametres_ = false;
    enCours_ = false;
    if (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    terminate(1);
}

void FQOR::terminate(int code) {
    sauveParametres_ = false;
    enCours_ = false;
    // With closeAccepted_ set, closeQuery accepts without asking anything.
    closeAccepted_ = true;
    emit terminationRequested(code);
    // The close is queued on a zero timer, so it runs from the event loop after the current
    // handler returns and after the signal was emitted.
    QTimer::singleShot(0, this, &QWidget::close);
}

void FQOR::checkCaseMode() {
    // Without an engine or a valid dictionary, the stored mode stays as it is.
    if (engine() == nullptr || engine()->isDicoOK() == 0) return;
    bool natif = engine()->isDicoNatif() != 0;
    // A message appears only when the dictionary's mode differs from the stored one; the stored
    // mode then follows the dictionary.
    if (!par_.isNatif && natif) showMessage(this, Msg::passageMinuscules);
    if (par_.isNatif && !natif) showMessage(this, Msg::passageMajuscules);
    par_.isNatif = natif;
}

// ---- factory settings ---------------------------------------------------------------------

void FQOR::parametresUsine() {
    // Any answer but Yes leaves the settings untouched.
    if (showMessage(this, Msg::usine) != QMessageBox::Yes) return;
    // terminate clears sauveParametres_, so the wiped store is not refilled on close.
    store_.removeAll();
    terminate(0);
}

// ---- closing ------------------------------------------------------------------------------

bool FQOR::closeQuery() {
    // Set by terminate and by an accepted close, so the questions are asked only once.
    if (closeAccepted_) return true;
    // While something runs, the engine is asked to stop first. If it refuses, the close is refused
    // with a message.
    if (enCours_ && engine() != nullptr) {
        if (!engine()->EmergencyStop(true)) {
            showMessage(this, Msg::interruptionUrgence);
            return false;
        }
        bool yes = showMessage(this, Msg::confirmerFermeture) == QMessageBox::Yes;
        // No refuses the close only once start-up has finished. During start-up sauveParametres_
        // is false, and the close goes ahead.
        if (!yes && sauveParametres_) return false;
    }
    // A script the user wanted saved and that was not stops the close.
    return scriptEditor_->askSave();
}

void FQOR::closeEvent(QCloseEvent* event) {
    if (!closeQuery()) {
        event->ignore();
        return;
    }
    // Marks the close as accepted, so a later close call does not ask again.
    closeAccepted_ = true;
    // Searches stop first; an engine that does not stop in time is left behind.
    link_.beginClosing();
    // Waits up to 5000 ms for the search to end.
    bool stopped = link_.waitAnagramEnd(5000);
    // Settings are written before either way out, so they persist even when the engine is left
    // running.
    if (sauveParametres_) writeSettings();
    if (!stopped) {
        // _Exit ends the process without destructors or further events. The store is therefore
        // synced explicitly first, and link_.release is never reached.
        store_.sync();
        std::_Exit(0);
    }
    // Only an engine that stopped is released before the window accepts the close.
    link_.release();
    event->accept();
}

void FQOR::writeSettings() {
    // The value names mirror the readers in readParametres and readFonts, so each value is read
    // back under the same name.
    auto b = [this](const char* name, bool v) { store_.writeBool(kParametres, QString::fromLatin1(name), v); };
    auto i = [this](const char* name, int v) { store_.writeInt(kParametres, QString::fromLatin1(name), v); };
    auto s = [this](const char* name, const QString& v) {
        store_.writeString(kParametres, QString::fromLatin1(name), v);
    };
    b("verbose", par_.verbose);
    b("fontForMenu", par_.fontForMenu);
    b("afficheImage", par_.afficheImage);
    b("selAbort", par_.selAbort);
    b("clearLog", par_.clearLog);
    b("dumpVarAbend", par_.dumpVarAbend);
    b("dumpVarAbort", par_.dumpVarAbort);
    b("afficheAstuce", par_.afficheAstuce);
    b("afficheTailleDico", par_.afficheTailleDico);
    b("InterfaceSimple", par_.interfaceSimple);  // one spelling: the store is case-sensitive
    b("colorerMots", par_.colorerMots);
    b("elimineDoublons", par_.elimineDoublons);
    b("isNatif", par_.isNatif);
    b("rechargeDernierZAV", par_.rechargeDernierZAV);
    i("MainVar", par_.mainVar);
    i("LocalVar", par_.localVar);
    i("CpuMult", par_.cpuMult);
    i("CpuAdd", par_.cpuAdd);
    i("PhChunkNb", par_.phChunkNb);
    i("PhChunkNbT", par_.phChunkNbT);
    i("StackSz", par_.stackSz);
    b("checkUpdates", par_.checkUpdates);
    s("PrinterFontName", par_.printerFontName);
    i("PrinterFontHeight", par_.printerFontHeight);
    s("ScreenFontName", par_.screenFontName);
    i("ScreenFontHeight", par_.screenFontHeight);
    s("FormsFontName", par_.formsFontName);
    i("FormsFontHeight", par_.formsFontHeight);
    // Same rule as readLetterData: a set of the wrong length is not written, and the stored one
    // stays.
    if (phonemesChoix_.size() == qsizetype(zavhost::kPhonemeCount)) s("PhonemesChoix", phonemesChoix_);
    // Letter values and Boggle points are written as number lists that readNumberList reads back.
    s("ValeursChoix", numberList(letterValues_, true));
    store_.writeColour(kParametres, QStringLiteral("BoggleColor"), par_.boggleColor);
    s("TabPoints", numberList(tabPoints_, false));
    // Mirrors readSortChoice: 0 for ascending, 1 for descending, and criteria 0 to 3 in the same
    // button order.
    store_.writeInt(kTri, QStringLiteral("SensTri"), rbCroissant->isChecked() ? 0 : 1);
    store_.writeInt(kTri, QStringLiteral("CritereTri"),
                    rbAlpha->isChecked()    ? 0
                    : rbEnvers->isChecked() ? 1
                    : rbTaille->isChecked() ? 2
                                            : 3);
    store_.writeString(kAideSection, QStringLiteral("UrlDictionnaire"), urlDictionnaire_);
    auto d = [this](const char* name, int v) { store_.writeInt(kDernier, QString::fromLatin1(name), v); };
    // Window geometry, which readLayout reads back with its minimum sizes.
    d("Top", y());
    d("Left", x());
    d("Height", height());
    d("Width", width());
    d("SMain", sMain->sizes().value(0));
    // Index 1 of sZAV is the lower pane, whose height readLayout restores.
    d("SZAV", sZAV->sizes().value(1));
    d("LastAstuce", lastAstuce_);
    QStringList history;
    // Every entry of the list is written, joined by CR-LF; readLayout keeps only the first 16.
    for (int k = 0; k < cbJeu->count(); ++k) history << cbJeu->itemText(k);
    store_.writeString(kDernier, QStringLiteral("JeuxLettres"), history.join(QStringLiteral("\r\n")));
    d("Onglet", pcOnglets->currentIndex());
    store_.writeBool(kFichier, QStringLiteral("isTypeP"), isTypeP_);
    // readCommandLine skips the reload when this equals ScriptEditor::newPath().
    store_.writeString(kFichier, QStringLiteral("FichierZAV"), scriptEditor_->path());
    writeRecentScripts();
    writeDictionaries();
    writeTabFields();
    // One sync after all writes.
    store_.sync();
}

void FQOR::writeDictionaries() {
    // Without a valid dictionary the stored list is not rewritten, and the previous one stays.
    if (engine() == nullptr || engine()->isDicoOK() == 0) return;
    // The engine returns the loaded files as one ';'-separated string that goes back through
    // FreeDicFiles. It is decoded before being freed.
    char* files = engine()->GetDicFiles();
    if (files == nullptr) return;
    QStringList paths = QFile::decodeName(files).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    engine()->FreeDicFiles(files);
    for (int i = 0; i < paths.size(); ++i) {
        store_.writeString(kFichier, QStringLiteral("Dico%1").arg(i + 1), paths[i]);
        // Colours beyond the 50th are written as the window text colour.
        store_.writeColour(kFichier, QStringLiteral("Couleur%1").arg(i + 1),
                           i < 50 ? colours_[std::size_t(i)] : kWindowTextColour);
    }
    // Entries numbered above the new count stay in the store; DicoNbre alone limits what
    // startDictionaryList reads.
    store_.writeInt(kFichier, QStringLiteral("DicoNbre"), int(paths.size()));
}

// Mirror of readTabFields under the same names; controls that are not found are skipped.
void FQOR::writeTabFields() {
    for (const TabField& f : kTabSpins)
        if (auto* box = findChild<QSpinBox*>(QString::fromLatin1(f.name)))
            store_.writeInt(kOnglets, QString::fromLatin1(f.name), box->value());
    for (const TabField& f : kTabChecks)
        if (auto* box = findChild<QCheckBox*>(QString::fromLatin1(f.name)))
            store_.writeBool(kOnglets, QString::fromLatin1(f.name), box->isChecked());
    store_.writeBool(kOnglets, QStringLiteral("rbLgidem"), rbLgidem->isChecked());
    // 0 for application, 1 for injection, 2 for bijection, as readTabFields reads them.
    store_.writeInt(kOnglets, QStringLiteral("rbMasque"),
                    rbApplication->isChecked() ? 0
                    : rbInjection->isChecked() ? 1
                                               : 2);
}

}  // namespace qor
