// The main window FQOR: the search tabs on the left, the results pane on the
// right, the menus, the settings it restores and writes, and the engine it
// creates on its first activation and releases on closing.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "engine_link.h"
#include "letters_left.h"
#include "settings_store.h"

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace qor {

class BoggleGrid;
class FieldDrops;
class PalindromeTab;
class ResultsPane;
class ScriptEditor;
class Decompte;
class VersionCheck;
struct OptionsValues;

// Tags of the search tabs (settings, help, search dispatch).
enum Tag : int {
    tagInclus = 0,
    tagMasque = 1,
    tagContient = 2,
    tagDoublets = 3,
    tagContientPas = 4,
    tagExpert = 5,
    tagEscalettre = 6,
    tagAnagramme = 7,
    tagZAV = 8,
    tagPalindrome = 9,
    tagLexique = 10,
    tagPuzzle = 11,
    tagBoogle = 12,
};

// One min/max pair of length (or count) boxes, with their check boxes when the
// tab has them.
struct LengthPair {
    QCheckBox* minCheck = nullptr;
    QSpinBox* min = nullptr;
    QCheckBox* maxCheck = nullptr;
    QSpinBox* max = nullptr;
    int minValue() const;  // 0 when unchecked
    int maxValue() const;  // 99 when unchecked
};

// Command-line forms of the program.
struct CommandLine {
    QString first;
    QString second;
};

class FQOR : public QMainWindow {
    Q_OBJECT
public:
    explicit FQOR(CommandLine args = {}, QWidget* parent = nullptr);
    ~FQOR() override;

    // True once the first activation has completed (the window is usable).
    bool started() const { return started_; }
    bool running() const { return enCours_; }
    ZAV_API* engine() const { return link_.engine(); }
    int activeTag() const;
    void selectTag(int tag);
    // The results pane's words, in order.
    QStringList resultWords() const;
    // Letters of the 26 values and the dictionary colours, for the dialogs.
    std::array<std::int32_t, 26>& letterValues() { return letterValues_; }

    // Menu commands, also reached by tests.
    void chercher();
    void poursuivreApresMot();
    void interrompre();
    void enregistrerSous();
    void imprimer();
    void copier();
    void toutCopier();
    void coller();
    void aide();
    void choisirDictionnaires(bool phonetic);
    void parametresUsine();
    void afficherCheminBoogle();
    void ouvrirOutils(int page);  // the dictionary tools, at one of their tabs
    // The script tab: a text made elsewhere (extracted words) replaces the
    // editor's script after the unsaved-changes question, and the tab opens;
    // a script file likewise. Ignored while a script runs or is paused.
    bool openTextInEditor(const QString& title, const QString& text);
    bool openScriptInEditor(const QString& path);
    ScriptEditor* scriptEditor() const { return scriptEditor_; }
    // Settings dialogs and small windows (fqor_dialogs.cpp).
    void valeurLettres();
    void symbolesPhonetiques();
    void optionsGenerales();
    void conseils();
    void aPropos();
    void nouvelleVersion();
    // The letter count window, created with the main window, on the loaded
    // dictionary's alphabet.
    Decompte& decompte();
    // Results per list the engine keeps (raised by a gesture of the about box).
    std::uint32_t capacite() const { return capacite_; }

signals:
    // The program must end with this exit code (start-up failure, factory
    // settings, UNINSTALL, end of a RUNCLOSE run).
    void terminationRequested(int code);
    // The window went back to idle after a search (its results are shown).
    void searchFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TabBuilder;

    // ---- construction (fqor.cpp, fqor_tabs.cpp)
    void buildWindow();
    void buildMenus();
    QWidget* buildLeftPanel();
    QWidget* buildResultsPanel();
    void buildTabs();
    void connectRules();

    // ---- start-up, settings and closing (fqor_startup.cpp)
    void firstActivation();
    void startupSteps();
    void readParametres();
    void readFonts();
    void readSortChoice();
    void readLetterData();
    void readLayout();
    void readCommandLine();
    void readTabFields();
    bool createEngine();
    void loadStartDictionaries();
    QString startDictionaryList();
    void finalTouches();
    void startupFailure();
    void terminate(int code);
    void checkCaseMode();
    void writeSettings();
    void writeTabFields();
    void writeDictionaries();
    bool closeQuery();
    void fillOptions();
    void verboseLog(const QString& line);

    // ---- tabs, field rules and searches (fqor.cpp, fqor_search.cpp)
    void tabChanged();
    void applyInterfaceMode();
    void lettersChanged();
    void masqueRules(const QString& mask);
    void lengthRules();
    void inclusModeChanged();
    void anagramCheck(QWidget* changed);
    void lettersRemaining();
    void refreshDescriptions();
    void placeLettersField();
    void setRunning(bool running);
    void runTabSearch();
    void runScript();
    bool fillRequestBuffers();
    int launch(int tag);
    int launchExplore(int tag);
    int launchExpert();
    int launchLadder(int tag);
    int launchAnagramme();
    int launchPalindrome();
    int launchBoogle();
    int launchPuzzle();
    QString headingFor(int tag) const;
    void onMessage(ZavMessage& message);
    void appendLog(const QString& line);
    bool toEngineText(const QString& text, std::span<char> buffer);
    void fillBoggleGrid();

    // ---- tab helpers and dictionary tools (fqor_helpers.cpp)
    void connectHelpers();
    void buildUndoRedo();
    void recordPalindrome();
    void buildToolsMenu();
    bool openExtractionScript(const QString& name);
    void buildDistributionButtons();
    void distributionClicked(QToolButton* button);
    void refreshDistribution();

    // ---- script tab (fqor_script.cpp)
    void connectScriptTab();
    void refreshCaption();
    void readRecentScripts();
    void writeRecentScripts();
    void askScriptQuestion(ZavMessage& message);
    void scriptEnded(const ZavMessage& message);
    void continueScript();
    void showScriptTab();
    // RUNCLOSE: the window closes as the user would, so settings are written.
    void closeAfterRun(int code);

    // ---- settings dialogs and small windows (fqor_dialogs.cpp)
    void buildDialogMenus();
    void showSplash();
    void startVersionCheck();
    void applyMenuFont();
    void sendOptionsWhenIdle();
    void reloadPhoneticDictionaries();
    OptionsValues currentOptions() const;
    void applyOptions(const OptionsValues& values);
    QStringList loadedDictionaries() const;

    // ---- results pane (fqor_results.cpp)
    int orderCode() const;
    void showResults();
    void setResultText(std::string_view text);
    void formatWord(const ZavMessage& message);
    void sortChanged();
    void updateSuiteButton();
    void updateFileMenu();
    void updateEditMenu();
    void lookUpDefinition(const QString& word);
    void applyFieldFont(const QFont& font);

    // ---- state
    CommandLine args_;
    SettingsStore store_;
    EngineLink link_;
    bool started_ = false;
    bool activated_ = false;
    bool enCours_ = false;
    bool sauveParametres_ = false;
    bool lancementAuto_ = false;
    bool fermeApresScript_ = false;
    bool triActif_ = true;
    bool ongletScript_ = false;
    bool suitePossible_ = false;
    bool closing_ = false;
    bool closeAccepted_ = false;
    bool ctrlHeld_ = false;
    bool shiftHeld_ = false;

    // Parameters restored from the store (section "Paramètres").
    struct Parametres {
        bool verbose = false, fontForMenu = false, afficheImage = true, selAbort = true, clearLog = false;
        bool dumpVarAbend = true, dumpVarAbort = false, afficheAstuce = true, afficheTailleDico = true;
        bool interfaceSimple = true, colorerMots = false, elimineDoublons = true, isNatif = false;
        bool rechargeDernierZAV = true, checkUpdates = false;
        int mainVar = 200003, localVar = 1009, cpuMult = 1, cpuAdd = 1, phChunkNb = 102400, phChunkNbT = 102400;
        int stackSz = 128;
        QString printerFontName = QStringLiteral("(default)"), screenFontName = QStringLiteral("(default)");
        QString formsFontName = QStringLiteral("(default)");
        int printerFontHeight = -17, screenFontHeight = -17, formsFontHeight = -17;
        std::int64_t boggleColor = 255;
    } par_;
    bool isTypeP_ = false;
    QString urlDictionnaire_;
    QString phonemesChoix_;
    std::array<char, 40> phonemesChoixBuf_{};
    std::array<char, 40> phonemesRefBuf_{};
    std::array<std::int32_t, 26> letterValues_{};
    std::array<std::int32_t, 15> tabPoints_{};
    std::array<std::int64_t, 50> colours_{};
    int lastAstuce_ = 0;
    std::uint32_t capacite_ = 2000;
    Decompte* decompte_ = nullptr;
    VersionCheck* versionCheck_ = nullptr;
    QFont printerFont_;

    // Request buffers handed to the engine; they outlive an anagram search.
    std::array<char, 2001> letters_{};
    std::array<char, 256> cont_{};
    std::array<char, 257> target_{};
    std::array<char, 2001> second_{};
    std::array<std::array<char, 100>, 6> expertValues_{};
    std::array<char, 129> logic_{};
    int lastMin_ = 0, lastMax_ = 99;
    // The search that filled the pane, for the printout's heading.
    int shownTag_ = -1;
    QString shownHeading_;
    QStringList shownLines_;
    std::string resultText_;  // CP1252 text of the last kind 2 message

    // ---- controls
    QSplitter* sMain = nullptr;
    QTabWidget* pcOnglets = nullptr;
    QComboBox* cbJeu = nullptr;
    QPushButton *bChercher = nullptr, *bQuitter = nullptr, *bAide = nullptr, *sbContinue = nullptr;
    QPushButton* bInterrompre = nullptr;
    ResultsPane* reMots = nullptr;
    QGroupBox* gbMots = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* sbSuite = nullptr;
    QLineEdit* edSuite = nullptr;
    QCheckBox *cbDebug = nullptr, *cbTrier = nullptr;
    QLabel* lPositionSaisie = nullptr;
    QRadioButton *rbAlpha = nullptr, *rbEnvers = nullptr, *rbTaille = nullptr, *rbValeur = nullptr;
    QRadioButton *rbCroissant = nullptr, *rbDecroissant = nullptr;
    ScriptEditor* scriptEditor_ = nullptr;
    QPlainTextEdit *mLog = nullptr, *mZAV = nullptr;
    QSplitter* sZAV = nullptr;
    // Inclus
    QRadioButton *rbLgidem = nullptr, *rbEntre = nullptr, *rbAucune = nullptr, *rbGauche = nullptr;
    QRadioButton* rbDroite = nullptr;
    QGroupBox* gbOrdre = nullptr;
    QLabel* lbInclus = nullptr;
    // Masque
    QGroupBox* gbcorrespondance = nullptr;
    QRadioButton *rbApplication = nullptr, *rbInjection = nullptr, *rbBijection = nullptr;
    QLabel* lbMasque = nullptr;
    // Contient, Contient pas
    QCheckBox* cbOrdre = nullptr;
    QGroupBox *gbRequis = nullptr, *gbTolere = nullptr;
    QSpinBox *cseNbLettresCon = nullptr, *cseNbLettresPas = nullptr;
    QLabel* lbContient = nullptr;
    // Expert
    std::array<QComboBox*, 6> cbFiltre{};
    std::array<QLineEdit*, 6> edFiltre{};  // [0] unused: filter 1 takes cbJeu
    QLineEdit* edLogique = nullptr;
    QPushButton* bResetFiltre = nullptr;
    // Anagramme
    QPlainTextEdit *mAna = nullptr, *mMotsChoisis = nullptr, *mMotsInterdits = nullptr;
    QLabel* lMotsChoisis = nullptr;
    QSpinBox *cseNbMinAna = nullptr, *cseNbMaxAna = nullptr;
    // Ladders
    QLineEdit *edCible = nullptr, *edLogoCible = nullptr;
    QRadioButton *rbDoubletChemin = nullptr, *rbDoubletEloignes = nullptr, *rbDoubletPlusLoin = nullptr;
    QRadioButton *rbLogoCible = nullptr, *rbLogoDistance = nullptr, *rbLogoPlusLoin = nullptr;
    QSpinBox *cseDistanceDou = nullptr, *cseDistanceEsc = nullptr;
    QLabel *lbDoublets = nullptr, *lbEscalettres = nullptr;
    // Palindrome, Lexique, Puzzle
    QTabWidget* pcPalindrome = nullptr;
    QPlainTextEdit *mDebut = nullptr, *mFin = nullptr, *mLexique = nullptr, *mPuzzle = nullptr;
    QSpinBox *cseNbMinPuz = nullptr, *cseNbMaxPuz = nullptr;
    // Boggle
    BoggleGrid* sgBoogle = nullptr;
    QSpinBox *cseGridH = nullptr, *cseGridV = nullptr;
    QLabel* lbBogPoints = nullptr;
    // Palindrome history, drops of result words, letters still to place
    QGroupBox* gbUndoRedo = nullptr;
    QToolButton *sbUndo = nullptr, *sbRedo = nullptr;
    PalindromeTab* palindrome_ = nullptr;
    FieldDrops* drops_ = nullptr;
    LettersLeft lettersLeft_;
    QToolButton *sbJeu = nullptr, *sbAna = nullptr, *sbMotsChoisis = nullptr;

    LengthPair inc_, mas_, con_, pas_, exp_, ana_, lex_, puz_, bog_;
    std::array<QBoxLayout*, 13> jeuRows_{};  // by tag: the row the letters field joins

    // ---- menus
    QMenu *MenuFichier = nullptr, *MenuParametres = nullptr, *MenuEdition = nullptr, *MenuAide = nullptr;
    QAction *menuEnregistrerSous = nullptr, *menuImprimer = nullptr, *menuDictionnairesAlphabetiques = nullptr;
    QAction *menuDictionnairesPhonetiques = nullptr, *menuQuitter = nullptr, *MenuUsine = nullptr;
    QAction *menuCopier = nullptr, *menuToutCopier = nullptr, *menuColler = nullptr, *menuRubriques = nullptr;
    QMenu* MenuOutils = nullptr;
    QAction *menuNewDico = nullptr, *menuCompare = nullptr, *menuExtraire = nullptr;
    QAction *menuValeur = nullptr, *menuPhonetique = nullptr, *menuOptions = nullptr, *menuConseils = nullptr;
    QAction *menuApropos = nullptr, *menuDictionnairesInternet = nullptr, *menuInternet = nullptr;
    QAction *MenuNouvelleVersion = nullptr, *menuTwitter = nullptr;
};

}  // namespace qor
