// The general options dialog: its eight pages, the colour and font choices,
// the checks of every field and the copy of the edited settings.
#include "options_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include "aide.h"
#include "message_boxes.h"
#include "qt_names.h"
#include "settings_store.h"
#include "zav_host.h"

namespace qor {

namespace {

// Builds a check box labelled with u(text) and passed through named with name, in the given
// initial state. load sets the real state afterwards.
QCheckBox* check(const char* name, const char* text, bool on) {
    auto* c = named(new QCheckBox(u(text)), name);
    c->setChecked(on);
    return c;
}

// A page whose controls sit in one titled group.
QWidget* page(const char* name, const char* title, QVBoxLayout*& inner) {
    // The out parameter inner receives the group's layout, where the caller adds the controls. The
    // trailing stretch keeps the group at the top of the page.
    auto* p = named(new QWidget, name);
    auto* lay = new QVBoxLayout(p);
    auto* group = new QGroupBox(u(title));
    inner = new QVBoxLayout(group);
    lay->addWidget(group);
    lay->addStretch(1);
    return p;
}

// pointSize is -1 for a font sized in pixels. QFontInfo then gives the point size the font
// resolves to, so the height field always shows points.
int pointSize(const QFont& font) { return font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize(); }

// Tab indices, for showing the page of a refused field.
constexpr int kTabZav = 4;
// Both indices follow the order of the addTab calls in the constructor: ZAV is the fifth tab and
// Aide the seventh. Reordering the tabs means changing these.
constexpr int kTabAide = 6;

}  // namespace

// Each entry holds an object name, a label, an OptionsValues member and the inclusive range that
// validate enforces. The first two entries must stay first, because pageZav places systemEdits_[0]
// and [1] on the thread row.
const std::array<SystemField, 7> kSystemFields{{
    {"edCpuMult", "Nbre threads", &OptionsValues::cpuMult, 0, 16},
    {"edCpuAdd", "Nbre threads (ajout)", &OptionsValues::cpuAdd, 0, 64},
    {"edPhChunkNb", "ChunkNb", &OptionsValues::phChunkNb, 1, 10000000},
    {"edPhChunkNbT", "ChunkNbT", &OptionsValues::phChunkNbT, 1, 10000000},
    {"edMainVar", "Mainvar", &OptionsValues::mainVar, 1, 10000000},
    {"edLocalVar", "Localvar", &OptionsValues::localVar, 1, 10000000},
    {"edStackSz", "Stack", &OptionsValues::stackSz, 1, 1000000},
}};

// Preset entries of the editable combo on the Aide page. Any other address typed there is kept if
// validate finds it to be an http or https address with a host.
QStringList definitionSites() {
    return {u("https://fr.wiktionary.org/wiki/"),
            u("https://www.cnrtl.fr/definition/"),
            u("https://www.larousse.fr/dictionnaires/francais/"),
            u("https://dictionnaire.lerobert.com/definition/"),
            u("https://www.le-dictionnaire.com/definition/"),
            u("https://www.linternaute.fr/dictionnaire/fr/definition/")};
}

OptionsDialog::OptionsDialog(const OptionsValues& values, const QStringList& dictionaries, QWidget* screenPreview,
                             QWidget* parent)
    : QDialog(parent), values_(values), dictionaries_(dictionaries), screenPreview_(screenPreview) {
    setObjectName(QStringLiteral("FOptions"));
    setWindowTitle(u("Options et paramètres"));
    // The results pane font is saved so reject can put it back after fonts were tried while the
    // dialog was open.
    if (screenPreview_ != nullptr) previewFont_ = screenPreview_->font();
    auto* lay = new QVBoxLayout(this);
    auto* tabs = named(new QTabWidget, "pcOptions");
    tabs->setUsesScrollButtons(false);  // the eight captions stay in sight
    // This order must match kTabZav and kTabAide.
    tabs->addTab(pageDemarrage(), u("Démarrage"));
    tabs->addTab(pageInterface(), u("Interface"));
    tabs->addTab(pageCouleurs(), u("Couleurs"));
    tabs->addTab(pagePolices(), u("Polices"));
    tabs->addTab(pageZav(), u("ZAV"));
    tabs->addTab(pageDictionnaires(), u("Dictionnaires"));
    tabs->addTab(pageAide(), u("Aide"));
    tabs->addTab(pageBoggle(), u("Boggle"));
    lay->addWidget(tabs, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(u("Annuler"));
    auto* bAide = named(buttons->addButton(u("Aide"), QDialogButtonBox::HelpRole), "bAide");
    connect(bAide, &QPushButton::clicked, this, [this] { showHelp(this, u("_Options générales")); });
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OptionsDialog::reject);
    lay->addWidget(buttons);
    // load runs last because it fills the widgets that the page builders create.
    load();
}

QWidget* OptionsDialog::pageDemarrage() {
    QVBoxLayout* in = nullptr;
    QWidget* p = page("tsDemarrage", "Options utilisées au démarrage d'QOR", in);
    in->addWidget(cbAstuce = check("cbAstuce", "Afficher les conseils ou astuces", false));
    in->addWidget(cbLoadZAV = check("cbLoadZAV", "Recharger le dernier script ZAV ouvert", false));
    in->addWidget(cbAfficheImage = check("cbAfficheImage", "Afficher l'image QOR pendant le démarrage", false));
    in->addWidget(cbVerbose = check("cbVerbose", "Compte rendu détaillé de démarrage dans onglet ZAV", false));
    in->addWidget(cbCheckUpdates =
                      check("cbCheckUpdates", "Vérifier l'existence d'une version QOR plus récente", false));
    return p;
}

QWidget* OptionsDialog::pageInterface() {
    QVBoxLayout* in = nullptr;
    QWidget* p = page("tsInterface", "Choix de l'interface", in);
    in->addWidget(rbInterfaceComplet = named(new QRadioButton(u("Interface mode expert.")), "rbInterfaceComplet"));
    in->addWidget(rbInterfaceSimple = named(new QRadioButton(u("Interface mode débutant.")), "rbInterfaceSimple"));
    return p;
}

QWidget* OptionsDialog::pageCouleurs() {
    auto* p = named(new QWidget, "tsCouleurs");
    auto* lay = new QVBoxLayout(p);
    auto* colourWords = new QGroupBox(u("Colorer les mots selon le dictionnaire de provenance"));
    auto* c = new QVBoxLayout(colourWords);
    c->addWidget(cbColorerMots = check("cbColorerMots", "Colorer les mots", false));
    lay->addWidget(colourWords);
    auto* dicos = new QGroupBox(u("Dictionnaires"));
    auto* d = new QVBoxLayout(dicos);
    DicoList = named(new QListWidget, "DicoList");
    DicoList->setSelectionMode(QAbstractItemView::SingleSelection);
    d->addWidget(DicoList);
    lay->addWidget(dicos, 1);
    auto* choose = new QGroupBox(u("Choix de la couleur des mots du dictionnaire sélectionné"));
    auto* h = new QHBoxLayout(choose);
    bCouleur = named(new QPushButton(u("Couleur...")), "bCouleur");
    bCouleur->setAutoDefault(false);
    h->addWidget(bCouleur);
    h->addStretch(1);
    lay->addWidget(choose);
    // clicked fires on the user's click but not on setChecked in load, which calls refreshColours
    // itself.
    connect(cbColorerMots, &QCheckBox::clicked, this, &OptionsDialog::refreshColours);
    connect(DicoList, &QListWidget::itemSelectionChanged, this, &OptionsDialog::refreshColourButton);
    connect(bCouleur, &QPushButton::clicked, this, &OptionsDialog::chooseDictionaryColour);
    return p;
}

// The two edits and the button get object names built from prefix. showFont finds the edits again
// by the same names, so the prefixes "Ecran", "Forms" and "Imp" must agree with it.
QWidget* OptionsDialog::fontGroup(const char* title, const char* prefix, FontChoice OptionsValues::*font) {
    auto* group = new QGroupBox(u(title));
    auto* g = new QGridLayout(group);
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("edPolice%1Nom").arg(QString::fromLatin1(prefix)));
    auto* height = new QLineEdit;
    height->setObjectName(QStringLiteral("edPolice%1H").arg(QString::fromLatin1(prefix)));
    height->setMaximumWidth(60);
    for (QLineEdit* e : {name, height}) e->setReadOnly(true);
    auto* change = new QPushButton(u("Changer..."));
    change->setObjectName(QStringLiteral("bChangePolice%1").arg(QString::fromLatin1(prefix)));
    change->setAutoDefault(false);
    // The member pointer is captured, so one handler serves all three font groups.
    connect(change, &QPushButton::clicked, this, [this, font] { chooseFont(font); });
    g->addWidget(new QLabel(u("Nom :")), 0, 0);
    g->addWidget(name, 0, 1);
    g->addWidget(new QLabel(u("Taille :")), 0, 2);
    g->addWidget(height, 0, 3);
    g->addWidget(change, 0, 4);
    g->setColumnStretch(1, 1);
    return group;
}

QWidget* OptionsDialog::pagePolices() {
    auto* p = named(new QWidget, "tsPolices");
    auto* lay = new QVBoxLayout(p);
    lay->addWidget(fontGroup("Police des zones d'affichage", "Ecran", &OptionsValues::screenFont));
    QWidget* forms = fontGroup("Police générale d'écran", "Forms", &OptionsValues::formsFont);
    cbFontForMenu = check("cbFontForMenu", "appliquer également aux éléments de menus", false);
    // The cast relies on fontGroup giving its group a QGridLayout. The check box takes row 1
    // across all five columns.
    static_cast<QGridLayout*>(forms->layout())->addWidget(cbFontForMenu, 1, 0, 1, 5);
    lay->addWidget(forms);
    lay->addWidget(fontGroup("Police d'imprimante", "Imp", &OptionsValues::printerFont));
    lay->addStretch(1);
    return p;
}

QWidget* OptionsDialog::pageZav() {
    QVBoxLayout* in = nullptr;
    QWidget* p = page("tsZAV", "Options lors de l'exécution des scripts ZAV", in);
    in->addWidget(cbClearLog = check("cbClearLog", "Effacer la zone message à chaque exécution", false));
    in->addWidget(cbDumpVarAbort =
                      check("cbDumpVarAbort", "Afficher le contenu des variables en cas d'interruption", false));
    in->addWidget(cbDumpVarAbend = check("cbDumpVarAbend", "Afficher le contenu des variables en cas d'erreur", false));
    in->addWidget(cbSelAbort = check("cbSelAbort", "Interrompre si la zone Selection est pleine", false));
    auto* system = new QGroupBox(u("Paramètres système - ne pas modifier"));
    auto* g = new QGridLayout(system);
    // Edits are created in kSystemFields order, so systemEdits_[i] matches kSystemFields[i] in
    // load, collect and validate.
    for (std::size_t i = 0; i < kSystemFields.size(); ++i) {
        auto* e = named(new QLineEdit, kSystemFields[i].name);
        e->setMaximumWidth(110);
        systemEdits_[i] = e;
    }
    edCpuCount = named(new QLineEdit, "edCpuCount");
    // Read-only: it shows the processor count and collect never reads it.
    edCpuCount->setReadOnly(true);
    edCpuCount->setMaximumWidth(50);
    // Threads: processors x edCpuMult + edCpuAdd on one row.
    auto* threads = new QHBoxLayout;
    threads->addWidget(edCpuCount);
    threads->addWidget(new QLabel(QStringLiteral("x")));
    threads->addWidget(systemEdits_[0]);
    threads->addWidget(new QLabel(QStringLiteral("+")));
    threads->addWidget(systemEdits_[1]);
    threads->addStretch(1);
    g->addWidget(new QLabel(u("Nbre threads")), 0, 0);
    g->addLayout(threads, 0, 1, 1, 3);
    for (std::size_t i = 2; i < kSystemFields.size(); ++i) {
        // Fields 2 to 6 fill two label-and-edit pairs per row. For example, i=2 goes to row 1
        // column 0, i=3 to row 1 column 2, and i=6 to row 3 column 0.
        int row = 1 + int(i - 2) / 2, col = 2 * (int(i - 2) % 2);
        g->addWidget(new QLabel(u(kSystemFields[i].label)), row, col);
        g->addWidget(systemEdits_[i], row, col + 1);
    }
    in->addWidget(system);
    return p;
}

QWidget* OptionsDialog::pageDictionnaires() {
    QVBoxLayout* in = nullptr;
    QWidget* p = page("tsDictionnaires", "Options relatives aux dictionnaires", in);
    in->addWidget(cbDoublons = check("cbDoublons", "Elimine les mots en double", false));
    in->addWidget(cbTailleDico = check("cbTailleDico", "Afficher le nombre de mots des dictionnaires chargés", false));
    return p;
}

QWidget* OptionsDialog::pageAide() {
    QVBoxLayout* in = nullptr;
    QWidget* p = page("tsAide", "Options relatives à l'aide en ligne sur les définitions des mots", in);
    cbUrlAideEnLigne = named(new QComboBox, "cbUrlAideEnLigne");
    cbUrlAideEnLigne->setEditable(true);
    cbUrlAideEnLigne->setInsertPolicy(QComboBox::NoInsert);
    cbUrlAideEnLigne->addItems(definitionSites());
    QString hint = u("(choisissez un site Internet dans la liste ou tapez le vôtre)");
    cbUrlAideEnLigne->lineEdit()->setPlaceholderText(hint);
    cbUrlAideEnLigne->setToolTip(hint);
    in->addWidget(cbUrlAideEnLigne);
    auto* text = new QLabel(
        u("Choisissez un site internet parmi ceux proposés dans le but de récupérer les définitions des mots. Quand "
          "un mot est sélectionné dans la liste d'affichage et que vous appuyez sur le bouton Aide, QOR complète "
          "l'URL du site choisi par le mot sélectionné converti en minuscules."));
    text->setWordWrap(true);
    in->addWidget(text);
    return p;
}

QWidget* OptionsDialog::pageBoggle() {
    auto* p = named(new QWidget, "tsBoggle");
    auto* lay = new QVBoxLayout(p);
    auto* points = new QGroupBox(u("Valeur des mots selon leur longueur"));
    auto* g = new QGridLayout(points);
    // Box i holds the points for words of i+1 letters, and the fifteenth covers 15 letters and
    // more. Each row pair holds eight columns, so i=8 puts its label at row 2 column 0 and its box
    // at row 3.
    for (int i = 0; i < 15; ++i) {
        auto* box = new QSpinBox;
        box->setObjectName(QStringLiteral("ud%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        box->setRange(0, 999);
        auto* label = new QLabel(i < 14 ? QString::number(i + 1) : u("15+"));
        label->setAlignment(Qt::AlignCenter);
        g->addWidget(label, 2 * (i / 8), i % 8);
        g->addWidget(box, 2 * (i / 8) + 1, i % 8);
        ud_[std::size_t(i)] = box;
        // Any change copies all fifteen boxes into values_.tabPoints, so values_ follows the boxes
        // at once, including the changes made by boggleStandard.
        connect(box, &QSpinBox::valueChanged, this, [this] {
            for (std::size_t k = 0; k < ud_.size(); ++k) values_.tabPoints[k] = ud_[k]->value();
        });
    }
    auto* standard = named(new QPushButton(u("Mettre les valeurs standard du Boggle")), "bBoggleValeurs");
    standard->setAutoDefault(false);
    connect(standard, &QPushButton::clicked, this, &OptionsDialog::boggleStandard);
    // Row 4 lies below the two label and box row pairs.
    g->addWidget(standard, 4, 0, 1, 8);
    lay->addWidget(points);
    auto* line = new QGroupBox(u("Choix de la couleur du trait joignant les lettres d'un mot"));
    auto* h = new QHBoxLayout(line);
    auto* colour = named(new QPushButton(u("Couleur...")), "bBoggleCouleur");
    colour->setAutoDefault(false);
    connect(colour, &QPushButton::clicked, this, &OptionsDialog::chooseBoggleColour);
    auto* swatch = named(new QLabel, "lBoggleCouleur");
    swatch->setFixedSize(40, 20);
    swatch->setAutoFillBackground(true);
    h->addWidget(colour);
    h->addWidget(swatch);
    h->addStretch(1);
    lay->addWidget(line);
    lay->addStretch(1);
    return p;
}

// ---- loading and collecting ------------------------------------------------------------

void OptionsDialog::load() {
    const OptionsValues& v = values_;
    cbAstuce->setChecked(v.afficheAstuce);
    cbLoadZAV->setChecked(v.rechargeDernierZAV);
    cbAfficheImage->setChecked(v.afficheImage);
    cbVerbose->setChecked(v.verbose);
    cbCheckUpdates->setChecked(v.checkUpdates);
    (v.interfaceSimple ? rbInterfaceSimple : rbInterfaceComplet)->setChecked(true);
    cbColorerMots->setChecked(v.colorerMots);
    DicoList->addItems(dictionaries_);
    cbFontForMenu->setChecked(v.fontForMenu);
    cbClearLog->setChecked(v.clearLog);
    cbDumpVarAbort->setChecked(v.dumpVarAbort);
    cbDumpVarAbend->setChecked(v.dumpVarAbend);
    cbSelAbort->setChecked(v.selAbort);
    // Never less than 1, whatever idealThreadCount reports.
    edCpuCount->setText(QString::number(std::max(1, QThread::idealThreadCount())));
    for (std::size_t i = 0; i < kSystemFields.size(); ++i)
        systemEdits_[i]->setText(QString::number(v.*(kSystemFields[i].member)));
    cbDoublons->setChecked(v.elimineDoublons);
    cbTailleDico->setChecked(v.afficheTailleDico);
    cbUrlAideEnLigne->setEditText(v.urlDictionnaire);
    // Setting ud01 first would copy the other fourteen boxes, still at 0, over tabPoints[1..14].
    // That is why the values are read from this copy.
    std::array<std::int32_t, 15> points = v.tabPoints;  // the boxes' signals rewrite values_
    for (std::size_t k = 0; k < ud_.size(); ++k) ud_[k]->setValue(points[k]);
    for (auto f : {&OptionsValues::screenFont, &OptionsValues::formsFont, &OptionsValues::printerFont}) showFont(f);
    chooseBoggleColour();  // shows the swatch only: no dialog before the dialog shows
    // Runs after DicoList is filled, so each line gets its colour and bCouleur its enabled state.
    refreshColours();
}

// Runs only after validate succeeds, so each system edit holds an integer within its range.
// Colours, fonts and the Boggle colour are not read here: they were written into values_ when they
// were chosen.
void OptionsDialog::collect() {
    OptionsValues& v = values_;
    v.afficheAstuce = cbAstuce->isChecked();
    v.rechargeDernierZAV = cbLoadZAV->isChecked();
    v.afficheImage = cbAfficheImage->isChecked();
    v.verbose = cbVerbose->isChecked();
    v.checkUpdates = cbCheckUpdates->isChecked();
    v.interfaceSimple = rbInterfaceSimple->isChecked();
    v.colorerMots = cbColorerMots->isChecked();
    v.fontForMenu = cbFontForMenu->isChecked();
    v.clearLog = cbClearLog->isChecked();
    v.dumpVarAbort = cbDumpVarAbort->isChecked();
    v.dumpVarAbend = cbDumpVarAbend->isChecked();
    v.selAbort = cbSelAbort->isChecked();
    for (std::size_t i = 0; i < kSystemFields.size(); ++i)
        v.*(kSystemFields[i].member) = systemEdits_[i]->text().trimmed().toInt();
    v.elimineDoublons = cbDoublons->isChecked();
    v.afficheTailleDico = cbTailleDico->isChecked();
    v.urlDictionnaire = cbUrlAideEnLigne->currentText().trimmed();
    for (std::size_t k = 0; k < ud_.size(); ++k) v.tabPoints[k] = ud_[k]->value();
}

// Fields are checked in kSystemFields order, and the first bad one stops the check: its tab is
// shown, its edit selected and one box explains. For example, "20" in edCpuMult converts but
// exceeds 16, giving valeurHorsLimites with "20", "Nbre threads", "0" and "16"; "abc" gives
// entierInvalide.
bool OptionsDialog::validate() {
    auto* tabs = findChild<QTabWidget*>(QStringLiteral("pcOptions"));
    for (std::size_t i = 0; i < kSystemFields.size(); ++i) {
        const SystemField& f = kSystemFields[i];
        bool ok = false;
        QString text = systemEdits_[i]->text().trimmed();
        int n = text.toInt(&ok);
        if (ok && n >= f.min && n <= f.max) continue;
        tabs->setCurrentIndex(kTabZav);
        systemEdits_[i]->setFocus();
        systemEdits_[i]->selectAll();
        if (!ok)
            showMessage(this, Msg::entierInvalide, {text});
        else
            showMessage(this, Msg::valeurHorsLimites,
                        {text, u(f.label), QString::number(f.min), QString::number(f.max)});
        return false;
    }
    QString site = cbUrlAideEnLigne->currentText().trimmed();
    // Requires strict parsing, an http or https scheme and a non-empty host. A bare host name
    // without a scheme, or an empty field, is refused.
    QUrl url(site, QUrl::StrictMode);
    bool web = url.isValid() && (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https")) &&
               !url.host().isEmpty();
    if (!web) {
        tabs->setCurrentIndex(kTabAide);
        cbUrlAideEnLigne->setFocus();
        showMessage(this, Msg::adresseInvalide, {site});
        return false;
    }
    return true;
}

void OptionsDialog::accept() {
    // A refused field keeps the dialog open, and collect does not run.
    if (!validate()) return;
    collect();
    QDialog::accept();
}

void OptionsDialog::reject() {
    // Puts back the results pane font saved by the constructor, undoing any display font accepted
    // in chooseFont during this dialog.
    if (screenPreview_ != nullptr) screenPreview_->setFont(previewFont_);
    QDialog::reject();
}

// ---- colours -------------------------------------------------------------------------------

// Each of the first 50 lines shows its dictionary's colour while words are
// coloured; later lines have no colour of their own.
void OptionsDialog::refreshColours() {
    // Lines without a colour slot, and every line while colouring is off, take the window text
    // colour.
    QColor text = palette().color(QPalette::WindowText);
    for (int i = 0; i < DicoList->count(); ++i) {
        bool own = cbColorerMots->isChecked() && i < int(values_.colours.size());
        DicoList->item(i)->setForeground(own ? colourFromStored(values_.colours[std::size_t(i)]) : text);
    }
    refreshColourButton();
}

int OptionsDialog::colourLine() const {
    QList<QListWidgetItem*> selected = DicoList->selectedItems();
    // SingleSelection allows at most one selected item. The result is -1 when nothing is selected.
    return selected.isEmpty() ? -1 : DicoList->row(selected.first());
}

void OptionsDialog::refreshColourButton() {
    int line = colourLine();
    // Enabled only while colouring is on and the selected line has its own colour slot.
    bCouleur->setEnabled(cbColorerMots->isChecked() && line >= 0 && line < int(values_.colours.size()));
}

void OptionsDialog::setDictionaryColour(const QColor& colour) {
    int line = colourLine();
    // An invalid colour, or a line without a slot, leaves values_ unchanged.
    if (line < 0 || line >= int(values_.colours.size()) || !colour.isValid()) return;
    values_.colours[std::size_t(line)] = storedFromColour(colour);
    refreshColours();
}

void OptionsDialog::chooseDictionaryColour() {
    int line = colourLine();
    if (line < 0 || line >= int(values_.colours.size())) return;
    // Opens on the line's current colour. Only OK applies the choice.
    QColorDialog dialog(colourFromStored(values_.colours[std::size_t(line)]), this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (dialog.exec() == QDialog::Accepted) setDictionaryColour(dialog.selectedColor());
}

void OptionsDialog::chooseBoggleColour() {
    auto* swatch = findChild<QLabel*>(QStringLiteral("lBoggleCouleur"));
    // When called from load before the dialog is shown, this only paints the swatch. Once the
    // dialog is visible, it opens the colour dialog and keeps the colour only on OK with a valid
    // choice.
    if (isVisible()) {
        QColorDialog dialog(colourFromStored(values_.boggleColor), this);
        dialog.setObjectName(QStringLiteral("ColorDialog"));
        if (dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid())
            values_.boggleColor = storedFromColour(dialog.selectedColor());
    }
    QPalette p = swatch->palette();
    // The swatch paints its background from the Window colour because pageBoggle turned on
    // autoFillBackground.
    p.setColor(QPalette::Window, colourFromStored(values_.boggleColor));
    swatch->setPalette(p);
}

void OptionsDialog::boggleStandard() {
    auto points = zavhost::defaultBogglePoints();
    // Each setValue that changes a box fires valueChanged, which copies the boxes into
    // values_.tabPoints.
    for (std::size_t k = 0; k < ud_.size(); ++k) ud_[k]->setValue(points[k]);
}

// ---- fonts ---------------------------------------------------------------------------------

void OptionsDialog::showFont(FontChoice OptionsValues::*font) {
    // Any member other than the screen and window fonts is treated as the printer font.
    const char* prefix = font == &OptionsValues::screenFont  ? "Ecran"
                         : font == &OptionsValues::formsFont ? "Forms"
                                                             : "Imp";
    const QFont& f = (values_.*font).font;
    findChild<QLineEdit*>(QStringLiteral("edPolice%1Nom").arg(QString::fromLatin1(prefix)))
        ->setText(QFontInfo(f).family());  // the family shown, after substitution
    findChild<QLineEdit*>(QStringLiteral("edPolice%1H").arg(QString::fromLatin1(prefix)))
        ->setText(QString::number(pointSize(f)));
}

// The display font is tried on the results pane and the window font on this
// dialog while the font dialog is open; Cancel puts the previous one back.
void OptionsDialog::chooseFont(FontChoice OptionsValues::*font) {
    FontChoice& choice = values_.*font;
    // The printer font has no preview. screenPreview_ is a QPointer, so a deleted results pane
    // also means no preview.
    QWidget* preview = font == &OptionsValues::screenFont  ? screenPreview_.data()
                       : font == &OptionsValues::formsFont ? this
                                                           : nullptr;
    QFont before = preview != nullptr ? preview->font() : QFont();
    QFontDialog dialog(choice.font, this);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    if (preview != nullptr)
        connect(&dialog, &QFontDialog::currentFontChanged, preview, [preview](const QFont& f) { preview->setFont(f); });
    if (dialog.exec() != QDialog::Accepted) {
        if (preview != nullptr) preview->setFont(before);
        return;
    }
    QFont chosen = dialog.selectedFont();
    if (preview != nullptr) preview->setFont(chosen);
    choice.font = chosen;
    // The stored name is the requested family, while showFont displays the family that QFontInfo
    // resolves.
    choice.name = chosen.family();
    // A font sized in pixels is stored with a negative height: a 12-pixel font gives -12.
    choice.height = chosen.pointSize() > 0 ? chosen.pointSize() : -chosen.pixelSize();
    showFont(font);
}

}  // namespace qor
