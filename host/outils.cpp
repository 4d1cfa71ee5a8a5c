// The dictionary tools dialog: its three tabs over the word-list tools, the
// wizard's steps, the comparison of two lists and the extraction scripts.
#include "outils.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <new>
#include <optional>
#include <span>

#include "aide.h"
#include "choix_dico.h"
#include "list_compare.h"
#include "message_boxes.h"
#include "qt_names.h"
#include "word_list.h"

namespace qor {

// Script names handed to the extraction callback by extraire: the first for bExtraire, the second
// for bExtraireMaj.
const char* const Outils::kExtracteur = "5Extracteur de mots.zav";
const char* const Outils::kExtracteurMaj = "5Extracteur de mots majuscules.zav";

namespace {

// QFile::encodeName gives the path in the local 8-bit file-name encoding, which
// std::filesystem::path then takes as a native narrow string.
std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The wait cursor for a scope, lifted while a message box is up.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each push made here is undone by exactly one
    // restore in the destructor. Nested WaitCursor scopes and message() therefore unwind in order.
    // Copying is deleted so that only one object restores each push.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // Pushes an arrow cursor over the wait cursor while the box is up, then pops it, so the
    // enclosing wait cursor comes back. It is static, so it also works when no WaitCursor is
    // alive.
    static QMessageBox::StandardButton message(QWidget* parent, Msg id, const QStringList& args = {}) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        auto answer = showMessage(parent, id, args);
        QApplication::restoreOverrideCursor();
        return answer;
    }
};

// The text-file dialog of the file fields: a list to read must exist, a file
// to write may be new.
QString chooseFile(QWidget* parent, bool reference, bool mustExist, const QString& current) {
    // `reference` selects the dictionary title and the .qor/.txt filters. Otherwise the dialog
    // offers text files.
    QFileDialog dialog(parent, reference ? u("Choix d'un dictionnaire") : u("Choix d'un fichier texte"));
    dialog.setObjectName(QStringLiteral("OpenDialogTxt"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // No overwrite prompt: an existing file picked as an output is replaced without asking when it
    // is written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(reference
                              ? QStringList{u("Dictionnaires (*.qor et *.txt) (*.qor *.txt)"), u("Tous fichiers (*)")}
                              : QStringList{u("Fichiers texte (*.txt)"), u("Tous (*)")});
    // Opens in the folder of the field's current name, with that name preselected. An empty field
    // leaves the dialog's default folder.
    if (!current.isEmpty()) {
        dialog.setDirectory(QFileInfo(current).absolutePath());
        dialog.selectFile(QFileInfo(current).fileName());
    }
    // Cancel or an empty selection gives an empty string, which fileField's button handler takes
    // as "keep the current text".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// Read-only counter showing "0" until lireEntrees or creerDictionnaire fills it.
QLineEdit* countField(const char* name) {
    auto* e = named(new QLineEdit(QStringLiteral("0")), name);
    e->setReadOnly(true);
    e->setMaximumWidth(110);
    return e;
}

// fromUcs4 produces a surrogate pair for code points above U+FFFF, so ed2InvCar can show any
// character.
QString charText(char32_t c) { return QString::fromUcs4(&c, 1); }

// Lines of a compared list in CP1252; the ones the code page cannot hold
// are counted, not written with a joker in place of a letter.
std::vector<std::string> toLines(const std::vector<wordlists::Word>& words, std::size_t& skipped) {
    std::vector<std::string> lines;
    lines.reserve(words.size());
    for (const wordlists::Word& w : words) {
        if (auto line = wordlists::toCp1252(w))
            lines.push_back(std::move(*line));
        else
            ++skipped;
    }
    return lines;
}

}  // namespace

// `page` is the outer tab to show first. `extraction` is called by extraire. `engine` may be null:
// loadReference, creerDictionnaire and creerFichierQor then skip the reference dictionary and the
// .qor creation.
Outils::Outils(ZAV_API* engine, Page page, Extraction extraction, QWidget* parent)
    : QDialog(parent), engine_(engine), extraction_(std::move(extraction)), firstPage_(page) {
    setObjectName(QStringLiteral("FOutils"));
    setWindowTitle(u("Outils de dictionnaires"));
    auto* lay = new QVBoxLayout(this);
    pcOutils = named(new QTabWidget, "pcOutils");
    pcOutils->addTab(buildNouveauDico(), u("Nouveau Dictionnaire"));
    pcOutils->addTab(buildCompare(), u("Comparaison de listes de mots"));
    pcOutils->addTab(buildDecoupage(), u("Découpage en mots"));
    lay->addWidget(pcOutils, 1);
    auto* buttons = new QHBoxLayout;
    bAideDico = named(new QPushButton(u("Aide")), "bAideDico");
    bQuitter = named(new QPushButton(u("Quitter")), "bQuitter");
    buttons->addWidget(bAideDico);
    buttons->addStretch(1);
    buttons->addWidget(bQuitter);
    lay->addLayout(buttons);
    connect(bAideDico, &QPushButton::clicked, this, [this] { showHelp(this, QStringLiteral("_Dictionnaires")); });
    connect(bQuitter, &QPushButton::clicked, this, &QDialog::reject);
    // refreshSteps reads pcNouveauDico and both step buttons, so it must run after
    // buildNouveauDico has created them. showEvent selects these tabs again at the first show.
    pcOutils->setCurrentIndex(page);
    pcNouveauDico->setCurrentIndex(step1Entree);
    refreshSteps();
    resize(680, 470);
}

Outils::~Outils() = default;

// ---- building the tabs ------------------------------------------------------------------------

QWidget* Outils::buildNouveauDico() {
    // The inner tab indices are compared with step1Entree to step4CreDico throughout, so the
    // addTab order must follow those constants.
    auto* page = named(new QWidget, "tsNouveauDico");
    auto* lay = new QVBoxLayout(page);
    pcNouveauDico = named(new QTabWidget, "pcNouveauDico");
    pcNouveauDico->addTab(buildStep1(), u("1 - fichiers d'entrée"));
    pcNouveauDico->addTab(buildStep2(), u("2 - anomalies"));
    pcNouveauDico->addTab(buildStep3(), u("3 - doublons"));
    pcNouveauDico->addTab(buildStep4(), u("4 - dictionnaire à créer"));
    lay->addWidget(pcNouveauDico, 1);
    auto* steps = new QHBoxLayout;
    sbPrevStep = named(new QToolButton, "sbPrevStep");
    sbPrevStep->setText(u("étape précédente"));
    sbPrevStep->setArrowType(Qt::LeftArrow);
    sbPrevStep->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sbNextStep = named(new QToolButton, "sbNextStep");
    sbNextStep->setText(u("étape suivante"));
    sbNextStep->setArrowType(Qt::RightArrow);
    sbNextStep->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    steps->addWidget(sbPrevStep);
    steps->addStretch(1);
    steps->addWidget(sbNextStep);
    lay->addLayout(steps);
    connect(sbPrevStep, &QToolButton::clicked, this, &Outils::etapePrecedente);
    connect(sbNextStep, &QToolButton::clicked, this, &Outils::etapeSuivante);
    // Every change of step, including a click on a tab, goes through stepShown, which may send the
    // user back to step 1.
    connect(pcNouveauDico, &QTabWidget::currentChanged, this, &Outils::stepShown);
    return page;
}

QWidget* Outils::buildStep1() {
    auto* page = named(new QWidget, "ts1Entree");
    auto* g = new QGridLayout(page);
    bFic1Txt = named(new QPushButton(u("Choisir et charger les fichiers d'entrée")), "bFic1Txt");
    cbTxtMaj = named(new QCheckBox(u("Convertir les mots en majuscules")), "cbTxtMaj");
    // Read only when lireEntrees builds a new NewDico, so a change here takes effect at the next
    // reading.
    cbTxtMaj->setChecked(true);
    lb1Fichiers = named(new QListWidget, "lb1Fichiers");
    pb1NouvDico = named(new QProgressBar, "pb1NouvDico");
    pb1NouvDico->setRange(0, 100);
    pb1NouvDico->setValue(0);
    ed1NbFic = countField("ed1NbFic");
    ed1NbMots = countField("ed1NbMots");
    g->addWidget(bFic1Txt, 0, 0);
    g->addWidget(cbTxtMaj, 0, 1, 1, 2);
    g->addWidget(lb1Fichiers, 1, 0, 1, 3);
    g->addWidget(pb1NouvDico, 2, 0, 1, 3);
    g->addWidget(new QLabel(u("Nombre de fichiers chargés : ")), 3, 0, Qt::AlignRight);
    g->addWidget(ed1NbFic, 3, 1);
    g->addWidget(new QLabel(u("Nombre total de mots lus :")), 4, 0, Qt::AlignRight);
    g->addWidget(ed1NbMots, 4, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(1, 1);
    connect(bFic1Txt, &QPushButton::clicked, this, &Outils::choisirEntrees);
    return page;
}

QWidget* Outils::buildStep2() {
    // Each action's index is used as the CharAction value: setAction receives it, and showChar
    // compares it with int(e.action). These texts and kNames must therefore stay in enum order.
    static constexpr const char* kActions[] = {
        "supprimer ce caractère des mots qui le contiennent",
        "supprimer les mots qui  contiennent ce caractère",
        "changer ce caractère en :",
        "conserver le caractère tel quel",
    };
    static constexpr const char* kNames[] = {"rb2SupprCar", "rb2SupprMot", "rb2Changer", "rb2Conserver"};
    auto* page = named(new QWidget, "ts2Anomalies");
    auto* lay = new QVBoxLayout(page);
    // stepShown rewrites this title with the number of illegal characters found.
    gb2Illegal = named(new QGroupBox(u("Aucun caractère illégal détecté")), "gb2Illegal");
    auto* g = new QGridLayout(gb2Illegal);
    sb2PrevCar = named(new QToolButton, "sb2PrevCar");
    sb2PrevCar->setArrowType(Qt::LeftArrow);
    sb2PrevCar->setToolTip(u("caractère précédent"));
    ed2InvCar = named(new QLineEdit, "ed2InvCar");
    ed2InvCar->setReadOnly(true);
    ed2InvCar->setAlignment(Qt::AlignCenter);
    ed2InvCar->setFixedWidth(48);
    QFont big = ed2InvCar->font();
    // Enlarged by 6 points so that the single character under review stands out.
    big.setPointSize(big.pointSize() + 6);
    ed2InvCar->setFont(big);
    sb2NextCar = named(new QToolButton, "sb2NextCar");
    sb2NextCar->setArrowType(Qt::RightArrow);
    sb2NextCar->setToolTip(u("caractère suivant"));
    lb2Code = named(new QLabel, "lb2Code");
    auto* nav = new QHBoxLayout;
    nav->addWidget(sb2PrevCar);
    nav->addWidget(ed2InvCar);
    nav->addWidget(sb2NextCar);
    nav->addWidget(lb2Code, 1);
    g->addLayout(nav, 0, 0, 1, 2);
    ed2NewCar = named(new QLineEdit, "ed2NewCar");
    // Holds the replacement character; setAction keeps only the first code point typed.
    ed2NewCar->setMaxLength(1);
    ed2NewCar->setFixedWidth(48);
    ed2NewCar->setAlignment(Qt::AlignCenter);
    for (int a = 0; a < 4; ++a) {
        rb2Action[std::size_t(a)] = named(new QRadioButton(u(kActions[a])), kNames[a]);
        auto* row = new QHBoxLayout;
        row->addWidget(rb2Action[std::size_t(a)]);
        // Only the replace row carries the replacement field.
        if (a == int(wordlists::CharAction::replace)) row->addWidget(ed2NewCar);
        row->addStretch(1);
        g->addLayout(row, a + 1, 0, 1, 2);
        // `a` is captured by value, so each button reports its own action.
        connect(rb2Action[std::size_t(a)], &QRadioButton::clicked, this, [this, a] { setAction(a); });
    }
    lay->addWidget(gb2Illegal);
    lay->addStretch(1);
    // showChar clamps the index, so these steps cannot leave the list. It also disables the arrows
    // at both ends.
    connect(sb2PrevCar, &QToolButton::clicked, this, [this] { showChar(current_ - 1); });
    connect(sb2NextCar, &QToolButton::clicked, this, [this] { showChar(current_ + 1); });
    // textEdited fires only on typing, not on showChar's setText, so merely showing a character
    // never reselects "replace".
    connect(ed2NewCar, &QLineEdit::textEdited, this, &Outils::replacementTyped);
    return page;
}

QWidget* Outils::buildStep3() {
    auto* page = named(new QWidget, "ts3Doublons");
    auto* g = new QGridLayout(page);
    cb3SupprDoublon = named(new QCheckBox(u("Eliminer les doublons des fichiers d'entrée")), "cb3SupprDoublon");
    cb3SupprDoublon->setChecked(true);
    cb3DicDoublon =
        named(new QCheckBox(u("Eliminer les doublons avec le dictionnaire QOR ou TXT ci-dessous :")), "cb3DicDoublon");
    g->addWidget(cb3SupprDoublon, 0, 0, 1, 3);
    g->addWidget(cb3DicDoublon, 1, 0, 1, 3);
    // fileField names the button by replacing the field name's first two letters with "b":
    // "ed3DicQor" becomes "b3DicQor", the name looked up here.
    ed3DicQor = fileField(page, g, 2, "", "ed3DicQor", true, true);
    b3DicQor = page->findChild<QPushButton*>(QStringLiteral("b3DicQor"));
    g->setRowStretch(3, 1);
    // The path field stays disabled while empty, even with the option on. fileField enables it
    // once a name arrives or the button is used.
    auto follow = [this](bool on) {
        ed3DicQor->setEnabled(on && !ed3DicQor->text().isEmpty());
        b3DicQor->setEnabled(on);
    };
    // Matches the initial unchecked state of cb3DicDoublon.
    follow(false);
    connect(cb3DicDoublon, &QCheckBox::toggled, this, follow);
    return page;
}

QWidget* Outils::buildStep4() {
    auto* page = named(new QWidget, "ts4CreDico");
    auto* g = new QGridLayout(page);
    ed4DicTxt = fileField(page, g, 0, "Dictionnaire à créer :", "ed4DicTxt", false, false);
    ed4DicTxt->setToolTip(u("Ctrl + clic : crée aussi le dictionnaire compressé (.qor) de ce fichier"));
    // eventFilter turns a Ctrl+press on this field into creerFichierQor.
    ed4DicTxt->installEventFilter(this);
    b4CreDico = named(new QPushButton(u("Créer le dictionnaire")), "b4CreDico");
    // Enabled by the textChanged handler below only while the trimmed name is not blank.
    b4CreDico->setEnabled(false);
    ed4NbDicTxt = countField("ed4NbDicTxt");
    lb4Ecartes = named(new QLabel, "lb4Ecartes");
    lb4Ecartes->setWordWrap(true);
    g->addWidget(b4CreDico, 1, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(u("Nombre total de mots écrits :")), 2, 0, Qt::AlignRight);
    g->addWidget(ed4NbDicTxt, 2, 1, Qt::AlignLeft);
    g->addWidget(lb4Ecartes, 3, 0, 1, 3);
    g->setRowStretch(4, 1);
    connect(b4CreDico, &QPushButton::clicked, this, &Outils::creerDictionnaire);
    connect(ed4DicTxt, &QLineEdit::textChanged, this,
            [this](const QString& text) { b4CreDico->setEnabled(!text.trimmed().isEmpty()); });
    return page;
}

QLineEdit* Outils::fileField(QWidget* page, QGridLayout* grid, int row, const char* caption, const char* name,
                             bool reference, bool mustExist) {
    // Fields start disabled. fileField re-enables them on the first non-empty text or on any use
    // of the button, and never disables them again; only buildStep3's follow does that, for
    // ed3DicQor.
    auto* field = named(new QLineEdit, name);
    field->setEnabled(false);
    auto* button = new QPushButton(QStringLiteral("..."));
    // Example: "edFicTxt6" gives the button name "bFicTxt6".
    button->setObjectName(QString::fromLatin1(name).replace(0, 2, QStringLiteral("b")));
    button->setFixedWidth(36);
    // An empty caption adds no label and leaves column 0 to the caller.
    if (*caption != 0) grid->addWidget(new QLabel(u(caption)), row, 0, Qt::AlignRight);
    grid->addWidget(field, row, 1);
    grid->addWidget(button, row, 2);
    grid->setColumnStretch(1, 1);
    // A field holding a name can be edited, however the name came.
    connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        if (!text.isEmpty()) field->setEnabled(true);
    });
    // `page` is the connection context, so the handler is dropped together with the page.
    connect(button, &QPushButton::clicked, page, [this, field, reference, mustExist] {
        QString path = chooseFile(this, reference, mustExist, field->text());
        // Enabled even on Cancel, so that a name can then be typed by hand.
        field->setEnabled(true);
        if (!path.isEmpty()) field->setText(path);
    });
    return field;
}

QWidget* Outils::buildCompare() {
    static constexpr const char* kCaptions[] = {
        "Fichier 1",
        "Fichier 2",
        "Mots dans fichier 1 mais pas dans fichier 2",
        "Mots dans fichier 2 mais pas dans fichier 1",
        "Mots dans fichier 2 et aussi dans fichier 1 (intersection)",
    };
    auto* page = named(new QWidget, "tsCompareTxt");
    auto* lay = new QVBoxLayout(page);
    auto* inputs = new QGroupBox(u("Listes à comparer"));
    auto* outputs = new QGroupBox(u("Fichiers TXT à créer"));
    auto* gi = new QGridLayout(inputs);
    auto* go = new QGridLayout(outputs);
    // Fields 0 and 1 are inputs that must exist; 2 to 4 are outputs that may be new. Each takes
    // two rows, a caption then the field. Example: i = 3 gives row 2 for the caption, row 3 for
    // the field, and the name edFicTxt6.
    for (int i = 0; i < 5; ++i) {
        QGridLayout* g = i < 2 ? gi : go;
        int row = (i < 2 ? i : i - 2) * 2;
        std::string name = "edFicTxt" + std::to_string(i + 3);
        g->addWidget(new QLabel(u(kCaptions[i])), row, 0, 1, 3);
        edFicTxt[std::size_t(i)] = fileField(page, g, row + 1, "", name.c_str(), false, i < 2);
        std::string count = "lbNbFicTxt" + std::to_string(i + 3);
        lbNbFicTxt[std::size_t(i)] = named(new QLabel, count.c_str());
        lbNbFicTxt[std::size_t(i)]->setMinimumWidth(70);
        // comparer fills this label with the number of lines read or written.
        g->addWidget(lbNbFicTxt[std::size_t(i)], row + 1, 3);
    }
    lay->addWidget(inputs);
    lay->addWidget(outputs);
    auto* run = new QHBoxLayout;
    bComparer = named(new QPushButton(u("Comparer")), "bComparer");
    pbBarComp = named(new QProgressBar, "pbBarComp");
    pbBarComp->setRange(0, 100);
    pbBarComp->setValue(0);
    run->addWidget(bComparer);
    run->addWidget(pbBarComp, 1);
    lay->addLayout(run);
    lay->addStretch(1);
    connect(bComparer, &QPushButton::clicked, this, &Outils::comparer);
    return page;
}

QWidget* Outils::buildDecoupage() {
    auto* page = named(new QWidget, "tsCompareQor");
    auto* lay = new QVBoxLayout(page);
    auto* text = new QLabel(
        u("Ces deux scripts ZAV lisent un fichier texte de plusieurs lignes et placent chacun de ses mots, une "
          "seule fois, dans la liste des mots trouvés, d'où vous pourrez l'enregistrer. Le script s'ouvre dans "
          "l'onglet ZAV : lancez-le par OK, il vous guidera."));
    text->setWordWrap(true);
    bExtraire = named(new QPushButton(u("Extracteur des mots d'un texte de plusieurs lignes")), "bExtraire");
    bExtraireMaj = named(new QPushButton(u("Extracteur de mots et conversion en majuscules")), "bExtraireMaj");
    lay->addWidget(text);
    lay->addWidget(bExtraire);
    lay->addWidget(bExtraireMaj);
    lay->addStretch(1);
    connect(bExtraire, &QPushButton::clicked, this, [this] { extraire(false); });
    connect(bExtraireMaj, &QPushButton::clicked, this, [this] { extraire(true); });
    return page;
}

// Only the first show resets the tabs; later shows keep the tab the user left.
void Outils::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    pcOutils->setCurrentIndex(firstPage_);
    pcNouveauDico->setCurrentIndex(step1Entree);
}

// ---- step 1: reading the input lists ----------------------------------------------------------

void Outils::choisirEntrees() {
    // inputFiles_ offers the previous selection again. Cancel keeps the current reading untouched.
    ChoixDico dialog(u("Choix des fichiers textes à convertir en dictionnaire"),
                     {{u("Fichiers textes"), {QStringLiteral("*.txt"), QStringLiteral("*.TXT")}}}, inputFiles_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    lireEntrees(dialog.chosenFiles());
}

// Every list is read anew; a list that cannot be read is reported and
// skipped, and running out of memory stops the reading.
void Outils::lireEntrees(const QStringList& files) {
    WaitCursor wait;
    inputFiles_ = files;
    // A fresh NewDico drops the earlier words and every action chosen in step 2. current_ = -1
    // makes step 2 start again at the first character.
    dico_ = std::make_unique<wordlists::NewDico>(
        wordlists::NewDicoOptions{cbTxtMaj->isChecked(), cb3SupprDoublon->isChecked()});
    current_ = -1;
    lb1Fichiers->clear();
    pb1NouvDico->setValue(0);
    for (qsizetype i = 0; i < files.size(); ++i) {
        try {
            // An unreadable list is reported and left out of lb1Fichiers. Running out of memory
            // stops at that file, and the lists read before it stay loaded.
            if (!dico_->addFile(fsPath(files[i]))) {
                WaitCursor::message(this, Msg::ouvertureFichier, {files[i]});
                continue;
            }
        } catch (const std::bad_alloc&) {
            WaitCursor::message(this, Msg::allocationFichier);
            break;
        }
        lb1Fichiers->addItem(files[i]);
        // Percent of files processed. Example with 3 files: 33, 66, then 100 by integer division.
        pb1NouvDico->setValue(int((i + 1) * 100 / files.size()));
    }
    // Forced to 100 even after a skip or a stop on memory.
    pb1NouvDico->setValue(100);
    ed1NbFic->setText(QString::number(dico_->fileCount()));
    ed1NbMots->setText(QString::number(dico_->wordCount()));
    refreshSteps();
}

// ---- wizard steps -----------------------------------------------------------------------------

void Outils::refreshSteps() {
    // Step 2 is hidden when no illegal character was found. Next is off on the last step, and on
    // step 1 until some words are read.
    bool words = dico_ != nullptr && dico_->wordCount() > 0;
    bool invalid = dico_ != nullptr && !dico_->invalidChars().entries().empty();
    pcNouveauDico->setTabVisible(step2Anomalies, invalid);
    int step = pcNouveauDico->currentIndex();
    sbPrevStep->setEnabled(step > step1Entree);
    sbNextStep->setEnabled(step < step4CreDico && (step != step1Entree || words));
}

void Outils::etapePrecedente() {
    int step = pcNouveauDico->currentIndex();
    if (step <= step1Entree) return;
    // Going back from step 3 lands on step 1 when step 2 is hidden.
    if (--step == step2Anomalies && !pcNouveauDico->isTabVisible(step2Anomalies)) --step;
    pcNouveauDico->setCurrentIndex(step);
}

void Outils::etapeSuivante() {
    // Recomputed first, since the reading may have changed since the buttons were last set.
    refreshSteps();
    if (!sbNextStep->isEnabled()) return;
    int step = pcNouveauDico->currentIndex() + 1;
    // Going forward from step 1 skips straight to step 3 when step 2 is hidden.
    if (step == step2Anomalies && !pcNouveauDico->isTabVisible(step2Anomalies)) ++step;
    pcNouveauDico->setCurrentIndex(step);
}

// The steps past the first need words: a click on their tab goes back to
// the first step until some are read.
void Outils::stepShown(int step) {
    // Setting the index inside this handler re-enters stepShown with step 1, which passes this
    // check.
    if (step != step1Entree && (dico_ == nullptr || dico_->wordCount() == 0)) {
        pcNouveauDico->setCurrentIndex(step1Entree);
        return;
    }
    if (step == step2Anomalies) {
        auto entries = dico_->invalidChars().entries();
        gb2Illegal->setTitle(entries.empty() ? u("Aucun caractère illégal détecté")
                                             : u("%1 caractères illégaux détectés").arg(entries.size()));
        // Resumes at the character last viewed, or at the first one after a new reading.
        showChar(current_ < 0 ? 0 : current_);
    }
    refreshSteps();
}

// ---- step 2: invalid characters ---------------------------------------------------------------

void Outils::showChar(int index) {
    // Without a reading or without illegal characters, the display is left as it is.
    auto entries = dico_ != nullptr ? dico_->invalidChars().entries() : std::span<const wordlists::InvalidChar>{};
    if (entries.empty()) return;
    // Example with 3 entries: index 5 becomes 2, and -1 becomes 0.
    current_ = std::clamp(index, 0, int(entries.size()) - 1);
    const wordlists::InvalidChar& e = entries[std::size_t(current_)];
    ed2InvCar->setText(charText(e.c));
    // The code is padded to at least 4 lowercase hex digits: code 233 shows as U+00e9.
    lb2Code->setText(u("U+%1, dans %2 mot(s) lu(s)").arg(uint(e.c), 4, 16, QLatin1Char('0')).arg(e.words));
    int action = int(e.action);
    // setChecked never emits clicked, the only signal tied to setAction, so restoring the saved
    // action here does not rewrite it.
    for (int a = 0; a < 4; ++a) {
        QSignalBlocker block(rb2Action[std::size_t(a)]);
        rb2Action[std::size_t(a)]->setChecked(a == action);
    }
    // A replacement of 0 means none chosen yet, so the field stays blank.
    ed2NewCar->setText(e.action == wordlists::CharAction::replace && e.replacement != 0 ? charText(e.replacement)
                                                                                        : QString());
    sb2PrevCar->setEnabled(current_ > 0);
    sb2NextCar->setEnabled(current_ < int(entries.size()) - 1);
}

void Outils::setAction(int action) {
    // current_ stays negative until step 2 has shown a character.
    if (dico_ == nullptr || current_ < 0) return;
    char32_t c = dico_->invalidChars().entries()[std::size_t(current_)].c;
    auto chosen = static_cast<wordlists::CharAction>(action);
    char32_t replacement = 0;
    // With "replace" and an empty field, the replacement stays 0 and the field takes focus. Typing
    // then goes through replacementTyped, which stores the character.
    if (chosen == wordlists::CharAction::replace) {
        QList<uint> typed = ed2NewCar->text().toUcs4();
        if (!typed.isEmpty()) replacement = char32_t(typed.constFirst());
        ed2NewCar->setFocus();
    } else {
        ed2NewCar->clear();
    }
    dico_->invalidChars().setAction(c, chosen, replacement);
}

// Typing a character selects "replace" on its own. Clearing the field changes nothing.
void Outils::replacementTyped(const QString& text) {
    if (text.isEmpty() || dico_ == nullptr || current_ < 0) return;
    rb2Action[std::size_t(wordlists::CharAction::replace)]->setChecked(true);
    setAction(int(wordlists::CharAction::replace));
}

// ---- step 4: the dictionary file --------------------------------------------------------------

bool Outils::loadReference(wordlists::ReferenceDico& reference) {
    QString path = ed3DicQor->text().trimmed();
    // The reference is used only if the option is checked, a path is named and an engine exists. A
    // load that does not return 0 counts as failure.
    if (!cb3DicDoublon->isChecked() || path.isEmpty() || engine_ == nullptr) return false;
    return reference.load((QFile::encodeName(path) + ';').toStdString()) == 0;
}

// The words are built from what was read, on a copy: the actions may change
// and the dictionary be made again.
void Outils::creerDictionnaire() {
    QString path = ed4DicTxt->text().trimmed();
    if (path.isEmpty()) {
        showMessage(this, Msg::dicoSansNom);
        return;
    }
    WaitCursor wait;
    // Opening for writing creates or empties the file. This checks it can be written before the
    // longer build starts.
    if (QFile probe(path); !probe.open(QIODevice::WriteOnly)) {
        WaitCursor::message(this, Msg::ouvertureFichier, {path});
        return;
    }
    // dico_ can still be null here, because the button depends only on the name; the build then
    // starts from an empty NewDico.
    if (dico_ == nullptr) dico_ = std::make_unique<wordlists::NewDico>();
    std::optional<wordlists::ReferenceDico> reference;
    if (engine_ != nullptr) reference.emplace(*engine_);
    // If the reference fails to load, the build runs without it, and showBuildSummary says so.
    bool referenceUsed = reference && loadReference(*reference);
    // Read again at each build, since the box may have changed after the reading.
    dico_->setRemoveDuplicates(cb3SupprDoublon->isChecked());
    wordlists::NewDicoResult result = dico_->build(referenceUsed ? &*reference : nullptr);
    if (wordlists::writeList(fsPath(path), result.words) != wordlists::WriteStatus::ok) {
        WaitCursor::message(this, Msg::ecritureImpossible, {path});
        return;
    }
    ed4NbDicTxt->setText(QString::number(result.words.size()));
    showBuildSummary(result, referenceUsed);
    WaitCursor::message(this, Msg::dicoCree, {path});
}

// Lists only the non-zero counts. Example: duplicates = 4 and tooLong = 1 give "Mots écartés : 4
// doublon(s), 1 mot(s) de plus de 99 caractères."
void Outils::showBuildSummary(const wordlists::NewDicoResult& r, bool referenceUsed) {
    QStringList parts;
    auto add = [&parts](std::size_t n, const char* what) {
        if (n > 0) parts << u(what).arg(n);
    };
    add(r.duplicates, "%1 doublon(s)");
    add(r.inReference, "%1 mot(s) du dictionnaire de référence");
    add(r.droppedByChar, "%1 mot(s) écarté(s) pour un caractère");
    add(r.emptied, "%1 mot(s) vidé(s) par les suppressions");
    add(r.tooLong, "%1 mot(s) de plus de 99 caractères");
    add(r.unrepresentable, "%1 mot(s) hors des caractères d'un dictionnaire");
    QString text = parts.isEmpty() ? u("Aucun mot écarté.") : u("Mots écartés : ") + parts.join(u(", ")) + '.';
    if (cb3DicDoublon->isChecked() && !referenceUsed)
        text += u(" Le dictionnaire de référence n'a pas pu être chargé : il n'a pas servi.");
    lb4Ecartes->setText(text);
}

void Outils::creerFichierQor() {
    if (engine_ == nullptr || !ed4DicTxt->isEnabled()) return;
    QByteArray path = QFile::encodeName(ed4DicTxt->text().trimmed());
    // An empty path, or one over 256 encoded bytes, is refused before the engine is called.
    if (path.isEmpty() || path.size() > 256) {
        showMessage(this, Msg::echecQor);
        return;
    }
    int done = 0;
    {
        WaitCursor wait;
        done = engine_->CreateFileQor(path.constData());
    }
    // A non-zero return from CreateFileQor counts as success.
    showMessage(this, done != 0 ? Msg::qorCree : Msg::echecQor);
}

bool Outils::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the Ctrl+press, so the field itself never sees it. Every other event
    // goes to the base class.
    if (watched == ed4DicTxt && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier) {
        creerFichierQor();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- comparing two lists ----------------------------------------------------------------------

// Both lists are read whole and sorted in the engine's order; each output
// that was named receives its words, one per line.
void Outils::comparer() {
    std::array<QString, 5> names;
    // Indices 0 and 1 are the lists to compare; 2 to 4 are the outputs, in the order of onlyFirst,
    // onlySecond and both below.
    for (std::size_t i = 0; i < 5; ++i) names[i] = edFicTxt[i]->text().trimmed();
    // At least one output must be named; this is checked before the inputs.
    if (names[2].isEmpty() && names[3].isEmpty() && names[4].isEmpty()) {
        showMessage(this, Msg::sortieManquante);
        return;
    }
    if (names[0].isEmpty() || names[1].isEmpty()) {
        showMessage(this, Msg::comparaisonIncomplete);
        return;
    }
    WaitCursor wait;
    pbBarComp->setValue(0);
    // Each named output is opened for writing, which creates or empties it, so a bad output name
    // stops everything before any list is read. An empty name skips open() through the
    // short-circuit.
    for (std::size_t i = 2; i < 5; ++i) {
        QFile probe(names[i]);
        if (!names[i].isEmpty() && !probe.open(QIODevice::WriteOnly)) {
            WaitCursor::message(this, Msg::ouvertureFichier, {names[i]});
            return;
        }
    }
    std::array<wordlists::WordList, 2> lists;
    for (std::size_t i = 0; i < 2; ++i) {
        auto list = wordlists::readList(fsPath(names[i]));
        if (!list) {
            WaitCursor::message(this, Msg::ouvertureFichier, {names[i]});
            return;
        }
        lists[i] = std::move(*list);
        lbNbFicTxt[i]->setText(QString::number(lists[i].lines.size()));
        // The bar moves to 35 after the first list and 70 after the second.
        pbBarComp->setValue(i == 0 ? 35 : 70);
    }
    wordlists::ListComparison result = wordlists::compareLists(lists[0].lines, lists[1].lines);
    const std::array<const std::vector<wordlists::Word>*, 3> outputs{&result.onlyFirst, &result.onlySecond,
                                                                     &result.both};
    std::size_t skipped = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        QLabel* count = lbNbFicTxt[i + 2];
        // Counts are cleared so an unnamed output shows nothing. A write failure returns at once,
        // leaving the later outputs unwritten and the bar below 100.
        count->clear();
        if (names[i + 2].isEmpty()) continue;
        std::vector<std::string> lines = toLines(*outputs[i], skipped);
        if (wordlists::writeList(fsPath(names[i + 2]), lines) != wordlists::WriteStatus::ok) {
            WaitCursor::message(this, Msg::ecritureImpossible, {names[i + 2]});
            return;
        }
        count->setText(QString::number(lines.size()));
    }
    pbBarComp->setValue(100);
    // One message reports the words left out across all outputs.
    if (skipped > 0) WaitCursor::message(this, Msg::lignesNonEcrites, {QString::number(skipped)});
}

// ---- extraction -------------------------------------------------------------------------------

void Outils::extraire(bool upperCase) {
    // An empty callback does nothing. The dialog closes with accept only when the callback answers
    // true.
    if (extraction_ && extraction_(QString::fromUtf8(upperCase ? kExtracteurMaj : kExtracteur))) accept();
}

}  // namespace qor
