// The tip window and its eleven tips.
#include "astuce.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "qt_names.h"

namespace qor {

namespace {

constexpr const char* kTips[Astuce::kTipCount] = {
    "D'autres dictionnaires que celui fourni avec Verbolune se trouvent sur Internet (menu Fichier, "
    "« Dictionnaires internet... »). Enregistrez-les dans un dossier de votre choix, puis chargez-les par le menu "
    "Fichier, « Dictionnaires alphabétiques... » : vous pouvez en charger plusieurs à la fois.",
    "Les polices de caractères des fenêtres, des zones d'affichage et de l'imprimante se choisissent dans le menu "
    "Paramètres, « Options générales... », onglet « Polices ».",
    "Si l'aide affiche des pages vides, vérifiez que le programme a été installé complètement : les pages d'aide "
    "sont livrées avec lui. Le menu Aide, « Rubriques de l'aide », ouvre leur sommaire.",
    "Verbolune a deux interfaces : le mode débutant, qui ne montre que les recherches les plus courantes, et le "
    "mode expert, qui montre tous les onglets et toutes les options. Passez de l'un à l'autre dans le menu "
    "Paramètres, « Options générales... », onglet « Interface ».",
    "Une question, une suggestion, un problème ? Le menu Aide donne les moyens de nous contacter : formulaire de "
    "contact, page d'accueil et nouvelles de Verbolune.",
    "Pour savoir si une version plus récente existe, ouvrez la boîte « A propos... » du menu Aide et cliquez sur "
    "« Quelle est la dernière version? ».",
    "Sélectionnez un mot dans la liste des mots trouvés et appuyez sur le bouton Aide : Verbolune ouvre sa "
    "définition sur le site internet choisi dans les options (onglet « Aide »).",
    "Le bouton Aide explique l'onglet actif ; dans l'onglet ZAV, il explique la fonction ou l'opérateur sous le "
    "curseur du script.",
    "La fenêtre peut être agrandie, et la barre qui sépare les onglets de la liste des mots peut être déplacée à la "
    "souris : Verbolune retrouve cette disposition au démarrage suivant.",
    "Beaucoup de réglages se trouvent dans le menu Paramètres : valeur des lettres, symboles phonétiques, options "
    "générales, et le retour aux paramètres d'usine.",
    "Chaque dictionnaire peut avoir sa couleur, ainsi que le trait qui relie les lettres d'un mot du Boggle "
    "(Options générales, onglets « Couleurs » et « Boggle ») ; la liste des mots s'imprime dans la police "
    "d'imprimante de votre choix.",
};

}  // namespace

// C++ % keeps the sign of the left operand, so the sum and second % map any int into 0..10. For
// example, 25 gives 3, and -3 gives (-3 + 11) % 11 = 8.
QString Astuce::tip(int index) { return u(kTips[((index % kTipCount) + kTipCount) % kTipCount]); }

// Both settings are bound by reference, so the caller's variables must outlive the dialog. Every
// change lands in them directly, and there is no result to read back after closing.
Astuce::Astuce(int& lastAstuce, bool& afficheAstuce, QWidget* parent)
    : QDialog(parent), lastAstuce_(lastAstuce), afficheAstuce_(afficheAstuce) {
    setObjectName(QStringLiteral("FAstuce"));
    setWindowTitle(u("L'astuce du jour ..."));
    auto* lay = new QVBoxLayout(this);
    auto* title = new QLabel(u("<b>Le saviez-vous ?</b>"));
    lay->addWidget(title);
    mAstuce = new QPlainTextEdit;
    mAstuce->setObjectName(QStringLiteral("mAstuce"));
    mAstuce->setReadOnly(true);
    mAstuce->setMinimumSize(420, 130);
    lay->addWidget(mAstuce, 1);
    auto* row = new QHBoxLayout;
    cbAstuce = new QCheckBox(u("Ne plus afficher d'astuces au démarrage"));
    cbAstuce->setObjectName(QStringLiteral("cbAstuce"));
    // The box shows the inverse of afficheAstuce_: checked means no tips at start-up. The click
    // handler writes the inverse back.
    cbAstuce->setChecked(!afficheAstuce_);
    connect(cbAstuce, &QCheckBox::clicked, this, [this](bool checked) { afficheAstuce_ = !checked; });
    row->addWidget(cbAstuce, 1);
    auto* next = new QPushButton(u("Astuce suivante"));
    next->setObjectName(QStringLiteral("bNextAstuce"));
    next->setToolTip(u("Affiche l'astuce suivante"));
    // Without this, Enter could trigger "Astuce suivante" instead of the default button "Fermer".
    next->setAutoDefault(false);
    connect(next, &QPushButton::clicked, this, &Astuce::nextTip);
    row->addWidget(next);
    auto* close = new QPushButton(u("Fermer"));
    close->setObjectName(QStringLiteral("bFermer"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    lay->addLayout(row);
}

void Astuce::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog can be shown more than once. The guard makes only the first show consume a tip;
    // later showings keep the tip already displayed.
    if (shown_) return;
    shown_ = true;
    nextTip();
}

void Astuce::nextTip() {
    // tip() reduces the index itself, so a stored value of 4 shows tip 4 and a value of 15 also
    // shows tip 4.
    mAstuce->setPlainText(tip(lastAstuce_));
    // A stored value that cannot advance (negative, or at the top of the
    // range) restarts from its tip's position.
    bool plain = lastAstuce_ >= 0 && lastAstuce_ < std::numeric_limits<int>::max();
    // A value that can advance is just incremented, for example 4 becomes 5. Otherwise it becomes
    // its reduced position plus one: -3 shows tip 8 and stores 9. This avoids overflow at the top
    // of the int range.
    lastAstuce_ = plain ? lastAstuce_ + 1 : ((lastAstuce_ % kTipCount) + kTipCount) % kTipCount + 1;
}

// This reads the text box, so it gives the tip on screen rather than the stored counter, which has
// already moved on.
QString Astuce::shownTip() const { return mAstuce->toPlainText(); }

}  // namespace qor
