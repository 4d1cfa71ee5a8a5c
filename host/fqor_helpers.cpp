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
#include "field_drops.h"
#include "fqor.h"
#include "outils.h"
#include "palindrome_mirror.h"
#include "text_codec.h"

namespace qor {

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A single-line field takes the dropped lines side by side.
QString oneLine(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

// The grid takes the letters of the dropped text, whatever splits them.
QString gridLetters(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s+"))); }

}  // namespace

void FQOR::connectHelpers() {
    buildUndoRedo();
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
