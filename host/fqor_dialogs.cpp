// The main window's settings dialogs and small windows: letter values,
// phonetic symbols, the letter count window, the general options, tips, the
// about box, the maker's pages and the version check, the splash shown at
// start-up and the menus' font.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabWidget>

#include "abecedaire.h"
#include "apropos.h"
#include "astuce.h"
#include "decompte.h"
#include "fqor.h"
#include "new_version.h"
#include "options_dialog.h"
#include "phoneme.h"
#include "picture_window.h"
#include "qt_names.h"
#include "results_pane.h"
#include "text_codec.h"

namespace qor {

namespace {

// Creates the action as a child of the menu, names it for lookup and inserts it before `before`;
// with a null `before`, Qt appends it at the end of the menu.
QAction* action(QMenu* menu, QAction* before, const char* text, const char* name) {
    auto* a = new QAction(u(text), menu);
    a->setObjectName(QString::fromLatin1(name));
    menu->insertAction(before, a);
    return a;
}

// The action that follows `a` in its menu (null at the end).
QAction* next(QMenu* menu, QAction* a) {
    // indexOf gives -1 when `a` is not in the menu, so both a missing action and the last one
    // yield null, and an insertion before that null appends.
    QList<QAction*> all = menu->actions();
    qsizetype at = all.indexOf(a);
    return at >= 0 && at + 1 < all.size() ? all[at + 1] : nullptr;
}

}  // namespace

void FQOR::buildDialogMenus() {
    // Lands right after the phonetic dictionaries item, or at the end of the File menu when that
    // item is last.
    menuDictionnairesInternet = action(MenuFichier, next(MenuFichier, menuDictionnairesPhonetiques),
                                       "Dictionnaires internet...", "menuDictionnairesInternet");
    // Each of the three is inserted before the factory settings item, so they keep this order,
    // followed by a separator and then that item.
    menuValeur = action(MenuParametres, MenuUsine, "&Valeur des lettres...", "menuValeur");
    menuPhonetique = action(MenuParametres, MenuUsine, "Symboles phonétiques...", "menuPhonetique");
    menuOptions = action(MenuParametres, MenuUsine, "Options générales...", "menuOptions");
    MenuParametres->insertSeparator(MenuUsine);
    // The anchor is taken once: every later insertion goes before the same action, so the Help
    // menu reads Conseils, separator, Internet, news, separator, À propos after the topics item.
    QAction* end = next(MenuAide, menuRubriques);
    menuConseils = action(MenuAide, end, "&Conseils...", "menuConseils");
    MenuAide->insertSeparator(end);
    menuInternet = action(MenuAide, end, "Verbolune sur Internet...", "menuInternet");
    menuTwitter = action(MenuAide, end, "Les nouvelles de QOR...", "menuTwitter");
    MenuAide->insertSeparator(end);
    menuApropos = action(MenuAide, end, "&A propos...", "menuApropos");
    // A menu bar item of its own, shown once the maker's page names another version.
    MenuNouvelleVersion = menuBar()->addAction(u("Nouvelle version disponible!"));
    MenuNouvelleVersion->setObjectName(QStringLiteral("MenuNouvelleVersion"));
    MenuNouvelleVersion->setVisible(false);

    connect(menuDictionnairesInternet, &QAction::triggered, this,
            [] { openWebPage(webAddress(WebPage::dictionnaires)); });
    connect(menuValeur, &QAction::triggered, this, &FQOR::valeurLettres);
    connect(menuPhonetique, &QAction::triggered, this, &FQOR::symbolesPhonetiques);
    connect(menuOptions, &QAction::triggered, this, &FQOR::optionsGenerales);
    connect(menuConseils, &QAction::triggered, this, &FQOR::conseils);
    connect(menuApropos, &QAction::triggered, this, &FQOR::aPropos);
    // The Internet item and the new-version item open the same dialog.
    connect(menuInternet, &QAction::triggered, this, &FQOR::nouvelleVersion);
    connect(MenuNouvelleVersion, &QAction::triggered, this, &FQOR::nouvelleVersion);
    connect(menuTwitter, &QAction::triggered, this, [] { openWebPage(webAddress(WebPage::nouvelles)); });
    // The about box may change the result capacity: not while the set fills.
    connect(MenuAide, &QMenu::aboutToShow, this, [this] { menuApropos->setEnabled(!enCours_); });
    // Owned by the window; decompte() dereferences this pointer and the distribution buttons
    // connect to its closed signal, so this method must run before those helpers are built.
    decompte_ = new Decompte(this);
}

// ---- letter values and phonetic symbols ---------------------------------------------------------

void FQOR::valeurLettres() {
    // The dialog starts from the current values, and they are copied back only when it is
    // accepted.
    Abecedaire dialog(letterValues_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    Abecedaire::Values values = dialog.values();
    std::copy(values.begin(), values.end(), letterValues_.begin());
    // The engine reads the values in place; a list sorted by value is sorted again.
    if (!enCours_) showResults();
}

void FQOR::symbolesPhonetiques() {
    Phoneme dialog(phonemesChoix_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    phonemesChoix_ = dialog.chosenSet();
    // The chosen set must be in the options buffers before they are sent; phonetic dictionaries
    // are then rebuilt with it.
    fillOptions();
    link_.sendOptions();
    if (isTypeP_) reloadPhoneticDictionaries();
}

void FQOR::reloadPhoneticDictionaries() {
    // Does nothing without an engine, without a loaded dictionary, or while a search already holds
    // the engine.
    if (engine() == nullptr || engine()->isDicoOK() == 0 || enCours_) return;
    char* files = engine()->GetDicFiles();
    if (files == nullptr) return;
    // The list is copied before the engine frees its string, so BuildDico reads memory the engine
    // no longer owns.
    QByteArray list(files);
    engine()->FreeDicFiles(files);
    // Marks the window busy for the rebuild so commands guarded by enCours_ refuse to start
    // meanwhile.
    enCours_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    engine()->BuildDico(list.constData(), true);
    QApplication::restoreOverrideCursor();
    enCours_ = false;
    // The settings menu stays usable only when the rebuild left a dictionary loaded.
    MenuParametres->setEnabled(engine()->isDicoOK() != 0);
}

Decompte& FQOR::decompte() {
    QString alphabet;
    if (engine() != nullptr && engine()->isDicoOK() != 0 && engine()->GetJeuDeLettres() != nullptr)
        alphabet = fromEngine(engine()->GetJeuDeLettres());
    // The alphabet is empty when no dictionary is loaded; letters are folded under the same
    // condition lettersRemaining uses, so counts and remaining letters agree.
    decompte_->setAlphabet(alphabet, !par_.isNatif && !isTypeP_);
    return *decompte_;
}

// ---- general options ---------------------------------------------------------------------------

QStringList FQOR::loadedDictionaries() const {
    // Empty list without a loaded dictionary. Otherwise the engine's ';'-separated list is decoded
    // as file names and empty parts dropped, so "a.dic;;b.dic" gives two paths.
    if (engine() == nullptr || engine()->isDicoOK() == 0) return {};
    char* files = engine()->GetDicFiles();
    if (files == nullptr) return {};
    QStringList paths = QFile::decodeName(files).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    engine()->FreeDicFiles(files);
    return paths;
}

OptionsValues FQOR::currentOptions() const {
    OptionsValues v;
    v.afficheAstuce = par_.afficheAstuce;
    v.rechargeDernierZAV = par_.rechargeDernierZAV;
    v.afficheImage = par_.afficheImage;
    v.verbose = par_.verbose;
    v.checkUpdates = par_.checkUpdates;
    v.interfaceSimple = par_.interfaceSimple;
    v.colorerMots = par_.colorerMots;
    v.colours = colours_;
    // Each font travels as its stored name and height together with the font in use: the results
    // pane's, the window's, and the printer's.
    v.screenFont = {par_.screenFontName, par_.screenFontHeight, reMots->font()};
    v.formsFont = {par_.formsFontName, par_.formsFontHeight, font()};
    v.printerFont = {par_.printerFontName, par_.printerFontHeight, printerFont_};
    v.fontForMenu = par_.fontForMenu;
    v.clearLog = par_.clearLog;
    v.dumpVarAbort = par_.dumpVarAbort;
    v.dumpVarAbend = par_.dumpVarAbend;
    v.selAbort = par_.selAbort;
    v.cpuMult = par_.cpuMult;
    v.cpuAdd = par_.cpuAdd;
    v.phChunkNb = par_.phChunkNb;
    v.phChunkNbT = par_.phChunkNbT;
    v.mainVar = par_.mainVar;
    v.localVar = par_.localVar;
    v.stackSz = par_.stackSz;
    v.elimineDoublons = par_.elimineDoublons;
    v.afficheTailleDico = par_.afficheTailleDico;
    v.urlDictionnaire = urlDictionnaire_;
    v.tabPoints = tabPoints_;
    v.boggleColor = par_.boggleColor;
    return v;
}

void FQOR::optionsGenerales() {
    // The dialog is not offered while a search runs.
    if (enCours_) return;
    OptionsDialog dialog(currentOptions(), loadedDictionaries(), reMots, this);
    if (dialog.exec() == QDialog::Accepted) applyOptions(dialog.values());
}

// Called with values the dialog has checked, all of them.
void FQOR::applyOptions(const OptionsValues& v) {
    par_.afficheAstuce = v.afficheAstuce;
    par_.rechargeDernierZAV = v.rechargeDernierZAV;
    par_.afficheImage = v.afficheImage;
    par_.verbose = v.verbose;
    par_.checkUpdates = v.checkUpdates;
    par_.interfaceSimple = v.interfaceSimple;
    urlDictionnaire_ = v.urlDictionnaire;
    par_.clearLog = v.clearLog;
    par_.dumpVarAbort = v.dumpVarAbort;
    par_.dumpVarAbend = v.dumpVarAbend;
    par_.selAbort = v.selAbort;
    par_.cpuMult = v.cpuMult;
    par_.cpuAdd = v.cpuAdd;
    par_.phChunkNb = v.phChunkNb;
    par_.phChunkNbT = v.phChunkNbT;
    par_.mainVar = v.mainVar;
    par_.localVar = v.localVar;
    par_.stackSz = v.stackSz;
    par_.elimineDoublons = v.elimineDoublons;
    par_.afficheTailleDico = v.afficheTailleDico;
    par_.colorerMots = v.colorerMots;
    par_.screenFontName = v.screenFont.name;
    par_.screenFontHeight = v.screenFont.height;
    par_.formsFontName = v.formsFont.name;
    par_.formsFontHeight = v.formsFont.height;
    par_.printerFontName = v.printerFont.name;
    par_.printerFontHeight = v.printerFont.height;
    par_.fontForMenu = v.fontForMenu;
    // Fonts are applied after par_ is updated: applyMenuFont reads par_.fontForMenu and the window
    // font just set here.
    setFont(v.formsFont.font);
    applyFieldFont(v.screenFont.font);
    applyMenuFont();
    printerFont_ = v.printerFont.font;
    // The simple interface resets to the Inclus tab and the default choices before
    // applyInterfaceMode hides the advanced controls.
    if (par_.interfaceSimple) {
        selectTag(tagInclus);
        rbAucune->setChecked(true);
        rbApplication->setChecked(true);
        cbOrdre->setChecked(false);
    }
    applyInterfaceMode();
    colours_ = v.colours;
    par_.boggleColor = v.boggleColor;
    tabPoints_ = v.tabPoints;
    // Sent only once every field, tabPoints_ and colours included, is stored; the pane is then
    // redrawn with the new colours and fonts.
    fillOptions();
    link_.sendOptions();
    showResults();
}

void FQOR::applyMenuFont() {
    // The window's form font when the option is set, otherwise the application default, given to
    // the menu bar and to every menu under it.
    QFont f = par_.fontForMenu ? font() : QApplication::font();
    menuBar()->setFont(f);
    for (QMenu* m : menuBar()->findChildren<QMenu*>()) m->setFont(f);
}

// ---- tips, about, the maker's pages --------------------------------------------------------------

void FQOR::conseils() {
    Astuce dialog(lastAstuce_, par_.afficheAstuce, this);
    dialog.exec();
}

void FQOR::aPropos() {
    // The box can list captions into the results pane; for 12 captions the title reads "12 lignes
    // affichées".
    Apropos box(engine(), capacite_, this);
    connect(&box, &Apropos::captionsListed, this, [this](const QStringList& captions) {
        reMots->setWords(captions);
        gbMots->setTitle(u("%1 lignes affichées").arg(captions.size()));
    });
    box.exec();
    // The capacity is read back after every closing and sent, possibly deferred until the current
    // search ends.
    capacite_ = box.capacity();
    sendOptionsWhenIdle();
}

// A new capacity replaces the engine's result set: never while it fills.
void FQOR::sendOptionsWhenIdle() {
    if (!enCours_) {
        fillOptions();
        link_.sendOptions();
        return;
    }
    // While busy, the send waits for searchFinished; Qt::SingleShotConnection drops the connection
    // after its first emission, so each deferred call sends once.
    connect(
        this, &FQOR::searchFinished, this,
        [this] {
            fillOptions();
            link_.sendOptions();
        },
        Qt::SingleShotConnection);
}

void FQOR::nouvelleVersion() {
    NouvelleVersion dialog(this);
    dialog.exec();
}

void FQOR::startVersionCheck() {
    // Created and connected only on the first call; later calls restart the same checker, so the
    // slot is never connected twice.
    if (versionCheck_ == nullptr) {
        versionCheck_ = new VersionCheck(this);
        connect(versionCheck_, &VersionCheck::finished, this, [this](const QString& text) {
            // Shows the new-version menu bar item when the fetched text announces a version other
            // than the program's own, and hides it otherwise.
            MenuNouvelleVersion->setVisible(announcesNewVersion(text, ownVersionText()));
        });
    }
    versionCheck_->start();
}

void FQOR::showSplash() { makeSplash(this)->show(); }

}  // namespace qor
