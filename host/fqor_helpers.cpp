// The search tabs' helpers and the dictionary tools: letters still to place
// on the Anagramme tab, the Palindrome tab's mirror and history, result words
// dropped on the input fields, and the menu "Outils" with its dialog.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "boggle_grid.h"
#include "decompte.h"
#include "field_drops.h"
#include "fqor.h"
#include "outils.h"
#include "palindrome_mirror.h"
#include "qt_names.h"
#include "text_codec.h"

namespace qor {

namespace {

// A single-line field takes the dropped lines side by side.
QString oneLine(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

// The grid takes the letters of the dropped text, whatever splits them.
QString gridLetters(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s+"))); }

// Puts the button at the right of a widget of a vertical layout.
void besides(QWidget* widget, QWidget* button) {
    auto* column = qobject_cast<QBoxLayout*>(widget->parentWidget()->layout());
    if (column == nullptr) return;
    auto* row = new QHBoxLayout;
    column->insertLayout(column->indexOf(widget), row);
    column->removeWidget(widget);
    row->addWidget(widget, 1);
    row->addWidget(button, 0, Qt::AlignTop);
}

}  // namespace

void FQOR::connectHelpers() {
    buildUndoRedo();
    buildDistributionButtons();
    palindrome_ = new PalindromeTab(mDebut, mFin, sbUndo, sbRedo, this);
    drops_ = new FieldDrops(this);
    drops_->add(cbJeu->lineEdit(), [this](const QString& text) { cbJeu->setEditText(oneLine(text)); });
    std::vector<QLineEdit*> lines(edFiltre.begin() + 1, edFiltre.end());
    lines.insert(lines.end(), {edLogique, edCible, edLogoCible});
    for (QLineEdit* field : lines)
        drops_->add(field, [this, field](const QString& text) {
            field->setText(oneLine(text));
            lettersChanged();
        });
    for (QPlainTextEdit* memo : {mAna, mMotsChoisis, mMotsInterdits})
        drops_->add(memo->viewport(), [this, memo](const QString& text) {
            memo->appendPlainText(text.trimmed());
            lettersChanged();
        });
    for (QPlainTextEdit* memo : {mDebut, mFin})
        drops_->add(memo->viewport(), [this, memo](const QString& text) { palindrome_->drop(memo, text); });
    drops_->add(sgBoogle->viewport(), [this](const QString& text) { cbJeu->setEditText(gridLetters(text)); });
    buildToolsMenu();
}

// "Défaire" and "Refaire" under the two texts of the Palindrome tab.
void FQOR::buildUndoRedo() {
    gbUndoRedo = named(new QGroupBox, "gbUndoRedo");
    auto* row = new QHBoxLayout(gbUndoRedo);
    row->setContentsMargins(6, 2, 6, 2);
    sbUndo = named(new QToolButton, "sbUndo");
    sbUndo->setText(u("Défaire"));
    sbRedo = named(new QToolButton, "sbRedo");
    sbRedo->setText(u("Refaire"));
    row->addWidget(sbUndo);
    row->addWidget(sbRedo);
    row->addStretch(1);
    if (auto* page = qobject_cast<QVBoxLayout*>(pcPalindrome->parentWidget()->layout()))
        page->insertWidget(page->indexOf(pcPalindrome) + 1, gbUndoRedo);
}

// ---- Anagramme: letters still to place ---------------------------------------------------------

// The letters of mAna less those of the chosen words, jokers covering what is
// missing, written in alphabet order into the letters field.
void FQOR::lettersRemaining() {
    if (!started_ || engine() == nullptr) return;
    const char* alphabet = engine()->GetJeuDeLettres();
    if (alphabet == nullptr) return;
    bool fold = !par_.isNatif && !isTypeP_;
    lettersLeft_ = lettersLeft(mAna->toPlainText(), mMotsChoisis->toPlainText(), fromEngine(alphabet), fold);
    QPalette p = lMotsChoisis->palette();
    p.setColor(QPalette::WindowText,
               lettersLeft_.shortage ? QColor(Qt::red) : QApplication::palette().color(QPalette::WindowText));
    lMotsChoisis->setPalette(p);
    cbJeu->setEditText(lettersLeft_.text);
    refreshDistribution();
}

// The three distribution buttons of the Anagramme tab: at most one is down,
// and the letter count window shows its counts while the tab is shown.
void FQOR::buildDistributionButtons() {
    auto make = [this](const char* name, const char* text, const char* hint) {
        auto* button = named(new QToolButton, name);
        button->setText(u(text));
        button->setToolTip(u(hint));
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this, [this, button] { distributionClicked(button); });
        return button;
    };
    sbAna = make("sbAna", "Répartition", "Répartition des lettres du jeu de lettres");
    sbMotsChoisis = make("sbMotsChoisis", "Répartition", "Répartition des lettres des mots choisis");
    sbJeu = make("sbJeu", "Décompte", "Décompte des lettres encore disponible");
    besides(mAna, sbAna);
    besides(mMotsChoisis, sbMotsChoisis);
    jeuRows_[tagAnagramme]->addWidget(sbJeu);
    // Closed by the user: every button comes up. Leaving the tab only hides it.
    connect(decompte_, &Decompte::closed, this, [this] {
        for (QToolButton* b : {sbJeu, sbAna, sbMotsChoisis}) b->setChecked(false);
    });
    connect(pcOnglets, &QTabWidget::currentChanged, this, [this] {
        if (activeTag() != tagAnagramme) decompte_->hide();
    });
}

void FQOR::distributionClicked(QToolButton* button) {
    for (QToolButton* b : {sbJeu, sbAna, sbMotsChoisis})
        if (b != button) b->setChecked(false);
    if (!button->isChecked()) decompte_->hide();
    lettersRemaining();
}

// The set's letters (sbAna), the chosen words' (sbMotsChoisis) or what
// remains (sbJeu); letters the jokers could not cover are red in each.
void FQOR::refreshDistribution() {
    QToolButton* down = sbJeu->isChecked()           ? sbJeu
                        : sbAna->isChecked()         ? sbAna
                        : sbMotsChoisis->isChecked() ? sbMotsChoisis
                                                     : nullptr;
    if (down == nullptr || activeTag() != tagAnagramme) {
        decompte_->hide();
        return;
    }
    const LetterCounts& counts = down == sbJeu   ? lettersLeft_.left
                                 : down == sbAna ? lettersLeft_.set
                                                 : lettersLeft_.chosen;
    const char* format = down == sbJeu   ? "Décompte des %d lettres encore disponibles"
                         : down == sbAna ? "Répartition des %d lettres du jeu de lettres"
                                         : "Répartition des %d lettres des mots choisis";
    Decompte& window = decompte();
    window.display(u(format), counts, lettersLeft_.left);
    window.show();
    window.raise();
}

// ---- Palindrome -------------------------------------------------------------------------------

void FQOR::recordPalindrome() { palindrome_->recordBeforeSearch(); }

// ---- dictionary tools -------------------------------------------------------------------------

void FQOR::buildToolsMenu() {
    MenuOutils = named(new QMenu(u("&Outils"), this), "MenuOutils");
    menuBar()->insertMenu(MenuEdition->menuAction(), MenuOutils);
    menuNewDico = named(MenuOutils->addAction(u("Nouveau dictionnaire...")), "menuNewDico");
    menuCompare = named(MenuOutils->addAction(u("Comparaison de fichiers...")), "menuCompare");
    menuExtraire = named(MenuOutils->addAction(u("Extraire les mots...")), "menuExtraire");
    connect(menuNewDico, &QAction::triggered, this, [this] { ouvrirOutils(Outils::pageNouveauDico); });
    connect(menuCompare, &QAction::triggered, this, [this] { ouvrirOutils(Outils::pageCompareTxt); });
    connect(menuExtraire, &QAction::triggered, this, [this] { ouvrirOutils(Outils::pageDecoupage); });
}

// The tools use the engine's second dictionary: not while a search or a
// script runs.
void FQOR::ouvrirOutils(int page) {
    if (enCours_ || engine() == nullptr) return;
    Outils dialog(
        engine(), Outils::Page(page), [this](const QString& name) { return openExtractionScript(name); }, this);
    dialog.exec();
}

// The script of that name in the current folder when there is one (the user's
// own version), else the one shipped with the program.
bool FQOR::openExtractionScript(const QString& name) {
    QFileInfo local(QDir::current().filePath(name));
    if (local.isFile()) return openScriptInEditor(local.absoluteFilePath());
    QFile shipped(QStringLiteral(":/scripts/") + name);
    if (!shipped.open(QIODevice::ReadOnly)) return false;
    return openTextInEditor(name, QString::fromUtf8(shipped.readAll()));
}

}  // namespace qor
