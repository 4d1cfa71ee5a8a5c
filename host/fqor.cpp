// The main window's construction: panels, menus, the field rules that keep the
// length boxes consistent, tab changes, the interface mode and the running and
// idle states.
#include "fqor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "aide.h"
#include "boggle_grid.h"
#include "qt_names.h"
#include "results_pane.h"
#include "script_editor.h"
#include "text_codec.h"
#include "zav_host.h"

namespace qor {

namespace {

// Number of characters of the mask that stand for one letter each: every
// character but '*', '+' and the joker digits 1 to 9.
int fixedMaskLength(const QString& mask) {
    int n = 0;
    // '?' counts as a letter; for example "CH?T*1" gives 4, as '*' and '1' are skipped.
    for (QChar c : mask)
        if (c != QLatin1Char('*') && c != QLatin1Char('+') && !(c >= QLatin1Char('1') && c <= QLatin1Char('9'))) ++n;
    return n;
}

void setRange(QSpinBox* box, int lo, int hi) {
    // Signals are blocked so a range change cannot emit valueChanged and re-enter lengthRules; hi
    // is raised to lo so the range is never inverted, e.g. (5, 3) gives 5..5, and a value outside
    // is clamped silently.
    QSignalBlocker block(box);
    box->setRange(lo, std::max(lo, hi));
}

void setValue(QSpinBox* box, int value) {
    // Set without emitting valueChanged; callers run the rules themselves afterwards.
    QSignalBlocker block(box);
    box->setValue(value);
}

void paintBase(QWidget* w, bool red) {
    QPalette p = w->palette();
    // When not red the application's Base colour is put back, which clears an earlier red.
    p.setColor(QPalette::Base, red ? QColor(Qt::red) : QApplication::palette().color(QPalette::Base));
    w->setPalette(p);
}

}  // namespace

// An unchecked min reads as 0 and an unchecked max as 99; a pair without check boxes always reads
// its boxes.
int LengthPair::minValue() const { return minCheck != nullptr && !minCheck->isChecked() ? 0 : min->value(); }
int LengthPair::maxValue() const { return maxCheck != nullptr && !maxCheck->isChecked() ? 99 : max->value(); }

FQOR::FQOR(CommandLine args, QWidget* parent)
    : QMainWindow(parent), args_(std::move(args)), link_([this](ZavMessage& m) { onMessage(m); }, this) {
    setObjectName(QStringLiteral("FQOR"));
    phonemesChoix_ = fromEngine(zavhost::phonemeSet(zavhost::PhonemeSet::fine));
    auto letters = zavhost::defaultLetterValues();
    // The member arrays must hold at least as many entries as the default tables copied into them.
    std::copy(letters.begin(), letters.end(), letterValues_.begin());
    auto points = zavhost::defaultBogglePoints();
    std::copy(points.begin(), points.end(), tabPoints_.begin());
    colours_.fill(kWindowTextColour);
    // connectRules and the helpers use widgets created by the build calls, so the build calls come
    // first.
    buildWindow();
    buildMenus();
    buildDialogMenus();
    connectRules();
    connectHelpers();
    connectScriptTab();
    // The bar exists only once buildResultsPanel has run.
    link_.setProgressBar(ProgressBar);
    // An application-wide filter sees key events of every child, for the Ctrl and Shift tracking
    // and the paste override in eventFilter.
    qApp->installEventFilter(this);
}

FQOR::~FQOR() {
    qApp->removeEventFilter(this);
    // Freed while the window's widgets still exist; release does nothing if the engine is already
    // gone.
    link_.release();
}

void FQOR::buildWindow() {
    setWindowTitle(u("Verbolune"));
    sMain = named(new QSplitter(Qt::Horizontal), "sMain");
    sMain->addWidget(buildLeftPanel());
    sMain->addWidget(buildResultsPanel());
    // The results panel takes all extra width when the window grows.
    sMain->setStretchFactor(0, 0);
    sMain->setStretchFactor(1, 1);
    sMain->setChildrenCollapsible(false);
    setCentralWidget(sMain);
    // Wide enough for the thirteen tab captions on one row.
    int left = std::max(720, pcOnglets->tabBar()->sizeHint().width() + 30);
    // The window is the left width plus 470 pixels for the results panel.
    resize(left + 470, 760);
    sMain->setSizes({left, 470});
}

QWidget* FQOR::buildLeftPanel() {
    auto* panel = named(new QWidget, "pOnglets");
    panel->setMinimumWidth(50);
    auto* lay = new QVBoxLayout(panel);
    pcOnglets = named(new QTabWidget, "pcOnglets");
    pcOnglets->setUsesScrollButtons(false);
    pcOnglets->tabBar()->setExpanding(false);
    pcOnglets->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 7px; }"));
    cbJeu = named(new QComboBox(panel), "cbJeu");  // owned by the panel until a page takes it
    cbJeu->setEditable(true);
    cbJeu->setInsertPolicy(QComboBox::NoInsert);
    // The combo keeps at most 16 history entries, and its text is limited to 2000 characters.
    cbJeu->setMaxCount(16);
    cbJeu->lineEdit()->setMaxLength(2000);
    cbJeu->setMinimumWidth(240);
    cbJeu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cbJeu->setAcceptDrops(true);
    buildTabs();
    lay->addWidget(pcOnglets, 1);
    auto* buttons = named(new QWidget, "pBoutons");
    auto* b = new QHBoxLayout(buttons);
    b->setContentsMargins(0, 0, 0, 0);
    bQuitter = named(new QPushButton(u("Quitter")), "bQuitter");
    bAide = named(new QPushButton(u("Aide")), "bAide");
    sbContinue = named(new QPushButton(u("&Poursuivre")), "sbContinue");
    bInterrompre = named(new QPushButton(u("&Interrompre")), "bInterrompre");
    bChercher = named(new QPushButton(u("OK")), "bChercher");
    // As default button, Enter starts a search; tabChanged turns this off on the script tab.
    bChercher->setDefault(true);
    bChercher->setAutoDefault(true);
    // The interrupt button stays hidden until setRunning(true), and continue stays disabled until
    // a script can go on.
    bInterrompre->hide();
    sbContinue->setEnabled(false);
    b->addWidget(bQuitter);
    b->addWidget(bAide);
    b->addStretch(1);
    b->addWidget(sbContinue);
    b->addWidget(bInterrompre);
    b->addWidget(bChercher);
    lay->addWidget(buttons);
    return panel;
}

QWidget* FQOR::buildResultsPanel() {
    auto* panel = named(new QWidget, "pResultat");
    auto* lay = new QVBoxLayout(panel);
    auto* suite = named(new QWidget, "pSuite");
    auto* s = new QHBoxLayout(suite);
    s->setContentsMargins(0, 0, 0, 0);
    sbSuite = named(new QPushButton(u("&Poursuivre après le mot :")), "sbSuite");
    sbSuite->setToolTip(u("Suite des mots cherchés, au delà de ceux affichés"));
    edSuite = named(new QLineEdit, "edSuite");
    edSuite->setToolTip(u("Valeur à partir de laquelle la suite sera cherchée"));
    edSuite->setMaxLength(99);
    cbDebug = named(new QCheckBox(u("Tracer les variables")), "cbDebug");
    cbTrier = named(new QCheckBox(u("Trier")), "cbTrier");
    s->addWidget(sbSuite);
    s->addWidget(edSuite, 1);
    s->addWidget(cbDebug);
    s->addWidget(cbTrier);
    s->addStretch(1);
    lay->addWidget(suite);
    auto* radios = named(new QWidget, "pRadioBoutons");
    auto* r = new QHBoxLayout(radios);
    r->setContentsMargins(0, 0, 0, 0);
    auto* critere = named(new QGroupBox(u("Critère de Tri")), "gbCritereTri");
    auto* c = new QGridLayout(critere);
    rbAlpha = named(new QRadioButton(u("alphabétique")), "rbAlpha");
    rbEnvers = named(new QRadioButton(u("alphabétique, à l'envers")), "rbEnvers");
    rbTaille = named(new QRadioButton(u("taille")), "rbTaille");
    rbValeur = named(new QRadioButton(u("valeur")), "rbValeur");
    c->addWidget(rbAlpha, 0, 0);
    c->addWidget(rbEnvers, 1, 0);
    c->addWidget(rbTaille, 0, 1);
    c->addWidget(rbValeur, 1, 1);
    auto* sens = named(new QGroupBox(u("Ordre de Tri")), "gbSensTri");
    auto* d = new QVBoxLayout(sens);
    rbCroissant = named(new QRadioButton(u("croissant")), "rbCroissant");
    rbDecroissant = named(new QRadioButton(u("décroissant")), "rbDecroissant");
    d->addWidget(rbCroissant);
    d->addWidget(rbDecroissant);
    rbAlpha->setChecked(true);
    rbCroissant->setChecked(true);
    r->addWidget(critere, 2);
    r->addWidget(sens, 1);
    lay->addWidget(radios);
    gbMots = named(new QGroupBox(u("Mots trouvés")), "gbMots");
    auto* m = new QVBoxLayout(gbMots);
    reMots = new ResultsPane;
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(15);
    reMots->setFont(f);
    ProgressBar = named(new QProgressBar, "ProgressBar");
    ProgressBar->setRange(0, 100);
    // Shown and hidden by the engine's progress codes through the link.
    ProgressBar->hide();
    m->addWidget(reMots, 1);
    m->addWidget(ProgressBar);
    lay->addWidget(gbMots, 1);
    return panel;
}

void FQOR::buildMenus() {
    MenuFichier = named(menuBar()->addMenu(u("&Fichier")), "MenuFichier");
    menuEnregistrerSous = named(MenuFichier->addAction(u("Enregistrer liste de mots &sous...")), "menuEnregistrerSous");
    MenuFichier->addSeparator();
    menuDictionnairesAlphabetiques =
        named(MenuFichier->addAction(u("Dictionnaires &alphabétiques...")), "menuDictionnairesAlphabetiques");
    menuDictionnairesPhonetiques =
        named(MenuFichier->addAction(u("Dictionnaires &phonétiques...")), "menuDictionnairesPhonetiques");
    menuDictionnairesAlphabetiques->setCheckable(true);
    menuDictionnairesPhonetiques->setCheckable(true);
    MenuFichier->addSeparator();
    menuImprimer = named(MenuFichier->addAction(u("&Imprimer...")), "menuImprimer");
    menuImprimer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    MenuFichier->addSeparator();
    menuQuitter = named(MenuFichier->addAction(u("Quitter")), "menuQuitter");
    MenuParametres = named(menuBar()->addMenu(u("&Paramètres")), "MenuParametres");
    MenuUsine = named(MenuParametres->addAction(u("Paramètres d'usine...")), "MenuUsine");
    MenuUsine->setToolTip(u("Retour aux paramètres du 1er démarrage d'QOR"));
    MenuEdition = named(menuBar()->addMenu(u("&Edition")), "MenuEdition");
    menuCopier = named(MenuEdition->addAction(u("&Copier")), "menuCopier");
    menuToutCopier = named(MenuEdition->addAction(u("&Tout copier")), "menuToutCopier");
    menuToutCopier->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    menuColler = named(MenuEdition->addAction(u("Co&ller")), "menuColler");
    menuColler->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    MenuAide = named(menuBar()->addMenu(u("&Aide")), "MenuAide");
    menuRubriques = named(MenuAide->addAction(u("&Rubriques de l'aide")), "menuRubriques");
    // WindowShortcut lets these shortcuts fire from any widget of the main window.
    for (QAction* a : {menuImprimer, menuToutCopier, menuColler}) a->setShortcutContext(Qt::WindowShortcut);

    connect(menuEnregistrerSous, &QAction::triggered, this, &FQOR::enregistrerSous);
    connect(menuImprimer, &QAction::triggered, this, &FQOR::imprimer);
    connect(menuDictionnairesAlphabetiques, &QAction::triggered, this, [this] { choisirDictionnaires(false); });
    connect(menuDictionnairesPhonetiques, &QAction::triggered, this, [this] { choisirDictionnaires(true); });
    connect(menuQuitter, &QAction::triggered, this, &QWidget::close);
    connect(MenuUsine, &QAction::triggered, this, &FQOR::parametresUsine);
    connect(menuCopier, &QAction::triggered, this, &FQOR::copier);
    connect(menuToutCopier, &QAction::triggered, this, &FQOR::toutCopier);
    connect(menuColler, &QAction::triggered, this, &FQOR::coller);
    connect(menuRubriques, &QAction::triggered, this, [this] { showHelp(this, QStringLiteral("_Introduction")); });
    // The menus are updated just before they open, so their entries match the current state.
    connect(MenuFichier, &QMenu::aboutToShow, this, &FQOR::updateFileMenu);
    connect(MenuEdition, &QMenu::aboutToShow, this, &FQOR::updateEditMenu);
}

void FQOR::connectRules() {
    connect(bChercher, &QPushButton::clicked, this, &FQOR::chercher);
    connect(bQuitter, &QPushButton::clicked, this, &QWidget::close);
    connect(bAide, &QPushButton::clicked, this, &FQOR::aide);
    connect(bInterrompre, &QPushButton::clicked, this, &FQOR::interrompre);
    connect(sbContinue, &QPushButton::clicked, this, &FQOR::continueScript);
    connect(sbSuite, &QPushButton::clicked, this, &FQOR::poursuivreApresMot);
    connect(edSuite, &QLineEdit::textChanged, this, &FQOR::updateSuiteButton);
    connect(pcOnglets, &QTabWidget::currentChanged, this, &FQOR::tabChanged);
    connect(cbJeu, &QComboBox::editTextChanged, this, &FQOR::lettersChanged);
    // Both radio buttons are connected, so each mode switch runs inclusModeChanged.
    for (QRadioButton* rb : {rbLgidem, rbEntre}) connect(rb, &QRadioButton::toggled, this, &FQOR::inclusModeChanged);
    for (QRadioButton* rb : {rbAucune, rbGauche, rbDroite, rbApplication, rbInjection, rbBijection})
        connect(rb, &QRadioButton::toggled, this, &FQOR::refreshDescriptions);
    connect(cbOrdre, &QCheckBox::toggled, this, &FQOR::refreshDescriptions);
    for (QRadioButton* rb :
         {rbDoubletChemin, rbDoubletEloignes, rbDoubletPlusLoin, rbLogoCible, rbLogoDistance, rbLogoPlusLoin})
        connect(rb, &QRadioButton::toggled, this, &FQOR::tabChanged);
    connect(cbTrier, &QCheckBox::toggled, this, &FQOR::tabChanged);
    // Every box and check box of each length pair reruns the bounds.
    for (LengthPair* p : {&inc_, &mas_, &con_, &pas_, &exp_, &ana_, &lex_, &puz_, &bog_}) {
        for (QSpinBox* s : {p->min, p->max}) connect(s, &QSpinBox::valueChanged, this, &FQOR::lengthRules);
        for (QCheckBox* c : {p->minCheck, p->maxCheck})
            if (c != nullptr) connect(c, &QCheckBox::toggled, this, &FQOR::lengthRules);
    }
    for (QSpinBox* s : {cseNbLettresCon, cseNbLettresPas})
        connect(s, &QSpinBox::valueChanged, this, &FQOR::lengthRules);
    // Each anagram box passes itself, so only the changed box is coloured; the cast holds because
    // all four are spin boxes.
    for (QWidget* w : std::initializer_list<QWidget*>{ana_.min, ana_.max, cseNbMinAna, cseNbMaxAna})
        connect(static_cast<QSpinBox*>(w), &QSpinBox::valueChanged, this, [this, w] { anagramCheck(w); });
    for (QCheckBox* c : {ana_.minCheck, ana_.maxCheck})
        connect(c, &QCheckBox::toggled, this, [this, c] { anagramCheck(c); });
    for (QPlainTextEdit* m : {mAna, mMotsChoisis})
        connect(m, &QPlainTextEdit::textChanged, this, &FQOR::lettersRemaining);
    connect(bResetFiltre, &QPushButton::clicked, this, [this] { edLogique->setText(u("1 et 2 et 3 et 4 et 5 et 6")); });
    for (QSpinBox* s : {cseGridH, cseGridV}) connect(s, &QSpinBox::valueChanged, this, &FQOR::fillBoggleGrid);
    for (QRadioButton* rb : {rbAlpha, rbEnvers, rbTaille, rbValeur, rbCroissant, rbDecroissant})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) sortChanged();
        });
    connect(reMots, &ResultsPane::wordDoubleClicked, this, &FQOR::afficherCheminBoogle);
    connect(cbDebug, &QCheckBox::toggled, this, [this](bool on) {
        // The trace flag goes to the engine at once.
        link_.options().traceVars = on ? 1 : 0;
        link_.sendOptions();
    });
}

int FQOR::activeTag() const {
    QWidget* page = pcOnglets->currentWidget();
    // Pages without a "tag" property read 0; no current page gives -1.
    return page != nullptr ? page->property("tag").toInt() : -1;
}

void FQOR::selectTag(int tag) {
    // Hidden tabs are skipped; if several visible pages share the tag, the last one wins.
    for (int i = 0; i < pcOnglets->count(); ++i)
        if (pcOnglets->widget(i)->property("tag").toInt() == tag && pcOnglets->isTabVisible(i))
            pcOnglets->setCurrentIndex(i);
}

// ---- tab change ---------------------------------------------------------------------------

void FQOR::placeLettersField() {
    // The tag is clamped to 0..12 for the lookup, so -1 uses row 0; a row may be null.
    QBoxLayout* row = jeuRows_[std::size_t(std::clamp(activeTag(), 0, 12))];
    int tag = activeTag();
    bool shown = tag != tagZAV && tag != tagPalindrome && tag != tagLexique && tag != tagPuzzle;
    // addWidget moves the combo into the current page's row; it is hidden on the script,
    // palindrome, lexicon and puzzle tabs, and disabled but shown on the anagram tab.
    if (shown && row != nullptr) row->addWidget(cbJeu, 1);
    cbJeu->setVisible(shown);
    cbJeu->setEnabled(tag != tagAnagramme);
}

void FQOR::tabChanged() {
    int tag = activeTag();
    // Sorting is off for shortest-path doublets, target escalettres, and the script tab unless
    // Trier is checked.
    triActif_ = !(tag == tagDoublets && rbDoubletChemin->isChecked()) &&
                !(tag == tagEscalettre && rbLogoCible->isChecked()) && (tag != tagZAV || cbTrier->isChecked());
    for (QRadioButton* rb : {rbAlpha, rbEnvers, rbTaille, rbValeur, rbCroissant, rbDecroissant})
        rb->setEnabled(triActif_);
    ongletScript_ = tag == tagZAV;
    placeLettersField();
    lettersChanged();
    edSuite->setVisible(!ongletScript_);
    sbSuite->setVisible(!ongletScript_);
    for (QWidget* w : std::initializer_list<QWidget*>{cbDebug, cbTrier, lPositionSaisie}) w->setVisible(ongletScript_);
    setAcceptDrops(ongletScript_);
    refreshCaption();
    // Continue is enabled only when idle, on the script tab, and with a continuation possible.
    sbContinue->setEnabled(!enCours_ && ongletScript_ && suitePossible_);
    if (tag == tagAnagramme) {
        mAna->setFocus();
        lettersRemaining();
    }
    if (tag == tagLexique) mLexique->setFocus();
    if (tag == tagBoogle) fillBoggleGrid();
    refreshDescriptions();
    // On the script tab Enter no longer triggers OK.
    bChercher->setDefault(!ongletScript_);
}

void FQOR::applyInterfaceMode() {
    bool simple = par_.interfaceSimple;
    for (int i = 0; i < pcOnglets->count(); ++i) {
        int tag = pcOnglets->widget(i)->property("tag").toInt();
        bool expertOnly = tag == tagDoublets || tag == tagEscalettre || tag == tagExpert || tag == tagZAV ||
                          tag == tagPalindrome || tag == tagLexique || tag == tagPuzzle;
        // The selection moves to tab 0 before the current tab is hidden.
        if (expertOnly && simple && pcOnglets->currentIndex() == i) pcOnglets->setCurrentIndex(0);
        pcOnglets->setTabVisible(i, !(expertOnly && simple));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cbOrdre, gbcorrespondance, gbRequis, gbTolere})
        w->setVisible(!simple);
    // The order group shows only in expert mode with the between-lengths mode.
    gbOrdre->setVisible(!simple && rbEntre->isChecked());
    MenuOutils->menuAction()->setVisible(!simple);
    // Per-tab state is reapplied after the visibility changes.
    tabChanged();
}

// ---- field rules --------------------------------------------------------------------------

void FQOR::lettersChanged() {
    // n counts every character of the field, jokers and spaces included.
    int n = int(cbJeu->currentText().size());
    switch (activeTag()) {
        case tagInclus:
            // Inclus: the longest length is capped at the letter count (at least 1) and set to it,
            // so 7 letters give max 7.
            setRange(inc_.max, inc_.max->minimum(), std::max(n, 1));
            setValue(inc_.max, n);
            if (rbLgidem->isChecked()) inclusModeChanged();
            break;
        case tagMasque:
            masqueRules(cbJeu->currentText());
            break;
        case tagContient:
            // Contient: the shortest word is at least the letter count, and the required-letter
            // count is capped at and set to n.
            setRange(con_.min, std::max(n, 1), con_.min->maximum());
            setRange(cseNbLettresCon, cseNbLettresCon->minimum(), n);
            setValue(cseNbLettresCon, n);
            break;
        case tagContientPas:
            // Contient pas: the count is capped at n and reset to 0.
            setRange(cseNbLettresPas, cseNbLettresPas->minimum(), n);
            setValue(cseNbLettresPas, 0);
            break;
        case tagAnagramme:
            anagramCheck(nullptr);
            break;
        case tagBoogle:
            fillBoggleGrid();
            break;
        default:
            break;
    }
    // Always run last, since the boxes above changed with their signals blocked.
    lengthRules();
}

void FQOR::masqueRules(const QString& mask) {
    int f = fixedMaskLength(mask);
    // "CH?T" is closed: the checks go off and both boxes become 4; "CH*" is open: the checks go on
    // and both ranges start at 2.
    bool open = mask.contains(QLatin1Char('*')) || mask.contains(QLatin1Char('+'));
    // Blocked so the check changes do not fire lengthRules midway; lettersChanged runs it after.
    QSignalBlocker b1(mas_.minCheck), b2(mas_.maxCheck);
    mas_.minCheck->setChecked(open);
    mas_.maxCheck->setChecked(open);
    mas_.minCheck->setEnabled(open);
    mas_.maxCheck->setEnabled(open);
    // Clamped so an empty mask or one of jokers only gives 1.
    int len = std::clamp(f, 1, 99);
    if (open) {
        setRange(mas_.min, len, 99);
        setRange(mas_.max, len, 99);
    } else {
        setRange(mas_.min, 1, 99);
        setRange(mas_.max, 1, 99);
        setValue(mas_.min, len);
        setValue(mas_.max, len);
    }
}

// Each pair: the max box may not go below the min box, nor the min box above
// the max box; an unchecked box stands for 1 (min) or 99 (max).
void FQOR::lengthRules() {
    for (LengthPair* p : {&inc_, &mas_, &con_, &pas_, &exp_, &ana_, &lex_, &puz_, &bog_}) {
        if (p->minCheck != nullptr) p->min->setEnabled(p->minCheck->isChecked());
        if (p->maxCheck != nullptr) p->max->setEnabled(p->maxCheck->isChecked());
        // In same-length mode both Inclus boxes stay disabled and their bounds are left as they
        // are.
        if (p == &inc_ && rbLgidem->isChecked()) {
            inc_.min->setEnabled(false);
            inc_.max->setEnabled(false);
            continue;
        }
        // For min 3 and max 8, max may not go below 3 nor min above 8; a disabled min counts as 1
        // and a disabled max as 99.
        int lo = p->min->isEnabled() ? p->min->value() : 1;
        int hi = p->max->isEnabled() ? p->max->value() : 99;
        setRange(p->max, lo, p->max->maximum());
        setRange(p->min, p->min->minimum(), hi);
    }
    // The required letters set the shortest word; the tolerated ones the longest.
    setRange(con_.min, std::max(1, cseNbLettresCon->value()), con_.min->maximum());
    // The longest word is raised to the tolerated count when below it.
    if (pas_.max->value() < cseNbLettresPas->value()) setValue(pas_.max, cseNbLettresPas->value());
    // Null recolours every anagram box.
    anagramCheck(nullptr);
}

void FQOR::inclusModeChanged() {
    bool same = rbLgidem->isChecked();
    if (same) {
        // The letter count is taken from the max box's maximum, which lettersChanged set; both
        // boxes are set to it, and the order is reset to none.
        int n = inc_.max->maximum();
        setRange(inc_.min, 1, 99);
        setValue(inc_.min, n);
        setValue(inc_.max, n);
        rbAucune->setChecked(true);
    }
    inc_.min->setEnabled(!same);
    inc_.max->setEnabled(!same);
    gbOrdre->setVisible(!same && !par_.interfaceSimple);
    refreshDescriptions();
}

// The pairs are red when the letters cannot fill the minimum words or exceed
// the maximum ones; a change of one box colours that box alone.
void FQOR::anagramCheck(QWidget* changed) {
    int n = int(cbJeu->currentText().size());
    // For 10 letters, min 4 letters times 3 words needs 12, so min is red; max 5 times 2 words is
    // 10, so max is red only from 11 letters.
    bool minBad = ana_.minCheck->isChecked() && n < ana_.min->value() * cseNbMinAna->value();
    bool maxBad = ana_.maxCheck->isChecked() && ana_.max->value() * cseNbMaxAna->value() < n;
    auto colour = [changed](QWidget* a, QWidget* b, QCheckBox* check, bool bad) {
        // A null change or a check box change colours both boxes of the pair; a box change colours
        // that box alone and resets the other.
        bool own = changed == nullptr || changed == check;
        paintBase(a, bad && (own || changed == a));
        paintBase(b, bad && (own || changed == b));
    };
    colour(ana_.min, cseNbMinAna, ana_.minCheck, minBad);
    colour(ana_.max, cseNbMaxAna, ana_.maxCheck, maxBad);
}

void FQOR::refreshDescriptions() {
    // The Inclus text follows the same-length, left-order and right-order modes, else the no-order
    // text.
    if (rbLgidem->isChecked())
        lbInclus->setText(
            u("Recherche des anagrammes d'un jeu de lettres\nExemple : INERTE avec RETINE. Caractère "
              "générique permis : '?', qui remplace une lettre quelconque."));
    else if (rbGauche->isChecked())
        lbInclus->setText(
            u("Même principe que dans le cas \"aucune importance\", mais en plus, les lettres des mots "
              "sélectionnés doivent se présenter dans le même ordre que dans le jeu de lettres. "
              "Exemple : ENTURE dans EINTUROES."));
    else if (rbDroite->isChecked())
        lbInclus->setText(
            u("Même principe que dans le cas \"aucune importance\", mais en plus, les lettres des mots "
              "sélectionnés doivent se présenter dans l'ordre inverse que dans le jeu de lettres. "
              "Exemple : SERTIE dans EINTUROES."));
    else
        lbInclus->setText(
            u("Recherche des mots constructibles avec un jeu de lettres donné. A utiliser pour les "
              "jeux de type \"mot le plus long\" ou \"Scrabble\". Caractère générique permis : '?', qui "
              "remplace une lettre quelconque."));
    // The mask text follows the injection or bijection mode, else the plain jokers.
    if (rbInjection->isChecked())
        lbMasque->setText(
            u("Sélectionne les mots qui satisfont à un masque composé des caractères jokers '?1' à "
              "'?26' (masque 1 lettre) ou de '+' (1 à n lettres), ou '*' (0 à n lettres). Si un des 26 "
              "jokers numérotés ?1 à ?26 est utilisé plusieurs fois dans le masque, il doit "
              "correspondre chaque fois à la même lettre. Voyez l'AIDE."));
    else if (rbBijection->isChecked())
        lbMasque->setText(
            u("Sélectionne les mots qui satisfont à un masque composé des caractères jokers '?1' à "
              "'?26' (masque 1 lettre) ou de '+' (1 à n lettres), ou '*' (0 à n lettres). Un joker "
              "numéroté ?1 à ?26 doit toujours correspondre à la même lettre, et réciproquement, une "
              "même lettre doit toujours correspondre au même joker."));
    else
        lbMasque->setText(
            u("Sélectionne les mots qui satisfont à un masque composé de lettres et de caractères "
              "jokers. Vous pouvez utiliser 3 caractères jokers, autant de fois que vous le voulez : "
              "'?' , qui remplace une seule lettre, '+' qui remplace une ou plusieurs lettres "
              "consécutives, et '*' qui remplace zéro ou plusieurs lettres. Appuyez sur AIDE pour plus "
              "de détails"));
    // The Contient text follows whether order matters.
    lbContient->setText(cbOrdre->isChecked()
                            ? u("Sélectionne les mots qui contiennent, dans le même ordre que dans le jeu de lettres, "
                                "le nombre de lettres désirées parmi celles spécifiées.")
                            : u("Sélectionne les mots qui contiennent les lettres spécifiées. Par défaut, toutes ces "
                                "lettres doivent être contenues dans chacun des mots, mais en interface mode expert, "
                                "vous pouvez sélectionner les mots qui en contiennent au moins un certain nombre."));
    // The doublets text follows the chosen search.
    if (rbDoubletChemin->isChecked())
        lbDoublets->setText(
            u("Recherche le plus court chemin du mot initial au mot cible, en ne faisant varier les "
              "mots intermédiaires que d'une lettre à la fois."));
    else if (rbDoubletEloignes->isChecked())
        lbDoublets->setText(
            u("Recherche les mots qui peuvent être reliés au mot initial par un chemin de longueur "
              "donnée, en ne faisant varier les mots intermédiaires que d'une lettre à la fois."));
    else
        lbDoublets->setText(
            u("Recherche les mots qui ne peuvent être reliés au mot initial que par le chemin le "
              "plus long, en ne faisant varier les mots intermédiaires que d'une lettre à la fois."));
    // The escalettres text follows the chosen search.
    if (rbLogoCible->isChecked())
        lbEscalettres->setText(
            u("Recherche un chemin du mot initial au mot cible, tel que chaque mot ne différe du "
              "précédent que par l'ajout d'une seule lettre."));
    else if (rbLogoDistance->isChecked())
        lbEscalettres->setText(
            u("Recherche les mots qui peuvent être reliés au mot initial par une suite d'un "
              "nombre donné de mots, où chaque mot ne différe du précédent que par l'ajout d'une "
              "seule lettre."));
    else
        lbEscalettres->setText(
            u("Recherche les mots qui ne peuvent être reliés au mot initial que par le chemin le "
              "plus long, en n'ajoutant qu'une seule lettre à chaque mot"));
}

// ---- running and idle -----------------------------------------------------------------------

void FQOR::setRunning(bool running) {
    // The wait cursor is pushed only when going from idle to running and popped only on the way
    // back, so repeated calls keep the cursor stack balanced.
    if (running && !enCours_) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!running && enCours_ && QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    bInterrompre->setEnabled(running);
    bInterrompre->setVisible(running);
    bChercher->setEnabled(!running);
    MenuFichier->setEnabled(!running);
    MenuOutils->setEnabled(!running);
    // Paramètres is enabled only when idle and the engine reports its dictionary ready.
    MenuParametres->setEnabled(!running && engine() != nullptr && engine()->isDicoOK() != 0);
    enCours_ = running;
    scriptEditor_->setRunState(running, suitePossible_);
    sbContinue->setVisible(!running);
    sbContinue->setEnabled(!running && ongletScript_ && suitePossible_);
    // Starting clears the title and any continuation, and disables the suite button, before
    // returning.
    if (running) {
        gbMots->setTitle(QString());
        suitePossible_ = false;
        sbSuite->setEnabled(false);
        return;
    }
    // The stop flag is cleared so the next search is not stopped at once; then results show and
    // searchFinished is emitted.
    if (engine() != nullptr) engine()->EmergencyStop(false);
    showResults();
    emit searchFinished();
}

// ---- keys, first show, closing ------------------------------------------------------------

bool FQOR::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl and Shift are tracked from every key event of the application.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool down = event->type() == QEvent::KeyPress;
        if (key->key() == Qt::Key_Control) ctrlHeld_ = down;
        if (key->key() == Qt::Key_Shift) shiftHeld_ = down;
    }
    // The menu's paste replaces the letters field: it wins over the focused
    // field's own paste (the override is taken so that the key press comes here).
    bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    // Paste in any widget of this window, except on the script tab, runs coller; accepting the
    // override makes the key press come here, and both are consumed.
    if (key && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) && activeTag() != tagZAV) {
        event->accept();
        if (event->type() == QEvent::KeyPress) coller();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void FQOR::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The rest runs only on the first show.
    if (activated_) return;
    activated_ = true;
    // Ctrl+Shift held as the window first shows: factory settings for this run.
    Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    // Either the tracked keys or the modifiers held now count.
    if ((ctrlHeld_ && shiftHeld_) || (held & Qt::ControlModifier && held & Qt::ShiftModifier)) {
        // The stored settings are removed, and this run will not save them.
        store_.removeAll();
        sauveParametres_ = false;
    }
    // Deferred until the event loop runs after the show.
    QTimer::singleShot(0, this, &FQOR::firstActivation);
}

}  // namespace qor
