// The thirteen pages of the tab control pcOnglets, in page order, each with
// its fields; the letters field cbJeu joins the first row of the active page.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "boggle_grid.h"
#include "fqor.h"
#include "qt_names.h"
#include "script_editor.h"

namespace qor {

namespace {

// Page order of the tab control.
struct PageDef {
    // Object name of the page widget.
    const char* sheet;
    // Tab caption; '&' marks the mnemonic letter.
    const char* caption;
    // Stored on the page as the "tag" property. fill uses it to choose the builder, and jeuRow
    // uses it to index jeuRows_.
    int tag;
};
// Array order is the page index. The "Onglet" value restored by readLayout is an index into this
// order, so reordering changes which page a stored index opens.
constexpr PageDef kPages[] = {
    {"tsInclus", "&Inclus", tagInclus},
    {"tsMasque", "&Masque", tagMasque},
    {"tsContient", "&Contient", tagContient},
    {"tsContientPas", "Contient &pas", tagContientPas},
    {"tsExpert", "E&xpert", tagExpert},
    {"tsAnagramme", "&Anagramme", tagAnagramme},
    {"tsEscalettre", "E&scalettre", tagEscalettre},
    {"tsDoublets", "&Doublets", tagDoublets},
    {"tsPalindrome", "Palindr&ome", tagPalindrome},
    {"tsLexique", "&Lexique", tagLexique},
    {"tsPuzzle", "Pu&zzle", tagPuzzle},
    {"tsBoogle", "Boggle", tagBoogle},
    {"tsZAV", "ZAV", tagZAV},
};

// Named so findChild can find it. The range and value here are only the first display;
// readTabFields later resets both for the names it lists.
QSpinBox* spin(const char* name, int lo, int hi, int value) {
    auto* s = named(new QSpinBox, name);
    s->setRange(lo, hi);
    s->setValue(value);
    s->setMinimumWidth(56);
    return s;
}

// Wraps and aligns top-left, so a long text fits the page width.
QLabel* description(const char* name, const QString& text) {
    auto* l = named(new QLabel(text), name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return l;
}

// Wraps a description label in the shared "Description rapide" box.
QGroupBox* descriptionBox(QLabel* label) {
    auto* box = new QGroupBox(u("Description rapide"));
    auto* lay = new QVBoxLayout(box);
    lay->addWidget(label);
    return box;
}

// Multi-line field with a fixed pixel height.
QPlainTextEdit* memo(const char* name, int height) {
    auto* m = named(new QPlainTextEdit, name);
    m->setFixedHeight(height);
    return m;
}

}  // namespace

// Builds the pages; a friend of FQOR so that each page fills its members.
class TabBuilder {
public:
    // Keeps a reference to the window. buildTabs creates and uses the builder in one expression,
    // so the window outlives it.
    explicit TabBuilder(FQOR& w) : w_(w) {}

    // One page per kPages entry, added in array order, so tab index equals array index.
    void build() {
        for (const PageDef& p : kPages) {
            auto* page = named(new QWidget, p.sheet);
            page->setProperty("tag", p.tag);
            auto* lay = new QVBoxLayout(page);
            fill(p.tag, lay);
            if (p.tag != tagZAV) lay->addStretch(1);  // the editor takes the whole page
            w_.pcOnglets->addTab(page, u(p.caption));
        }
    }

private:
    // The first row of a page: a label, then the place of the letters field.
    QHBoxLayout* jeuRow(QVBoxLayout* lay, int tag, const char* label) {
        // The 110-pixel label width lines this row up with the "Mot cible" row of the ladder
        // pages.
        auto* row = new QHBoxLayout;
        auto* l = new QLabel(u(label));
        l->setMinimumWidth(110);
        row->addWidget(l);
        lay->addLayout(row);
        // The row is kept under its tag, so cbJeu can later join the row of the active page after
        // its label.
        w_.jeuRows_[std::size_t(tag)] = row;
        return row;
    }

    // "Longueur des mots" with optional check boxes.
    QGroupBox* lengths(LengthPair& pair, const char* suffix, bool checks, int min, int max) {
        auto* box = new QGroupBox(u("Longueur des mots"));
        auto* row = new QHBoxLayout(box);
        QString s = QString::fromLatin1(suffix);
        // The object names "cseLgMin" and "cseLgMax" plus the suffix must match entries of
        // kTabSpins for the values to be stored and restored.
        pair.min = named(spin("", 1, 99, min), "");
        pair.min->setObjectName(QStringLiteral("cseLgMin") + s);
        pair.max = spin("", 1, 99, max);
        pair.max->setObjectName(QStringLiteral("cseLgMax") + s);
        // With checks, the Min and Max labels are check boxes that the callers name, because
        // kTabChecks spells them differently per page. Without checks, minCheck and maxCheck are
        // not set here.
        if (checks) {
            pair.minCheck = new QCheckBox(u("Min:"));
            pair.maxCheck = new QCheckBox(u("Max:"));
            row->addWidget(pair.minCheck);
        } else {
            row->addWidget(new QLabel(u("Min:")));
        }
        row->addWidget(pair.min);
        row->addSpacing(12);
        // The cast gives both branches one type: the Max check box or a plain label.
        row->addWidget(checks ? static_cast<QWidget*>(pair.maxCheck) : new QLabel(u("Max:")));
        row->addWidget(pair.max);
        row->addStretch(1);
        return box;
    }

    // A tag with no case leaves its page empty apart from the stretch.
    void fill(int tag, QVBoxLayout* lay) {
        switch (tag) {
            case tagInclus:
                inclus(lay);
                break;
            case tagMasque:
                masque(lay);
                break;
            case tagContient:
                contient(lay);
                break;
            case tagContientPas:
                contientPas(lay);
                break;
            case tagExpert:
                expert(lay);
                break;
            case tagAnagramme:
                anagramme(lay);
                break;
            case tagEscalettre:
                escalettre(lay);
                break;
            case tagDoublets:
                doublets(lay);
                break;
            case tagPalindrome:
                palindrome(lay);
                break;
            case tagLexique:
                lexique(lay);
                break;
            case tagPuzzle:
                puzzle(lay);
                break;
            case tagBoogle:
                boogle(lay);
                break;
            case tagZAV:
                zav(lay);
                break;
            default:
                break;
        }
    }

    void inclus(QVBoxLayout* lay) {
        jeuRow(lay, tagInclus, "Jeu de lettres : ");
        auto* box = new QGroupBox(u("Longueur des mots"));
        auto* g = new QGridLayout(box);
        // Both buttons share one group box as parent, so Qt makes them exclusive. Neither is
        // checked here; readTabFields checks one from the stored "rbLgidem".
        w_.rbLgidem = named(new QRadioButton(u("identique à celle du jeu de lettres (anagrammes)")), "rbLgidem");
        w_.rbEntre = named(new QRadioButton(u("entre : ")), "rbEntre");
        // Named like their kTabSpins entries, so the stored lengths find them.
        w_.inc_.min = spin("cseLgMinInc", 1, 99, 2);
        w_.inc_.max = spin("cseLgMaxInc", 1, 99, 15);
        g->addWidget(w_.rbLgidem, 0, 0, 1, 4);
        g->addWidget(w_.rbEntre, 1, 0);
        g->addWidget(w_.inc_.min, 1, 1);
        g->addWidget(new QLabel(u("et")), 1, 2);
        g->addWidget(w_.inc_.max, 1, 3);
        g->setColumnStretch(4, 1);
        lay->addWidget(box);
        w_.gbOrdre = named(new QGroupBox(u("Rôle de l'ordre des lettres du jeu de lettres")), "gbOrdre");
        auto* o = new QVBoxLayout(w_.gbOrdre);
        w_.rbAucune = named(new QRadioButton(u("pas d'importance")), "rbAucune");
        w_.rbGauche = named(new QRadioButton(u("lettres dans le même ordre")), "rbGauche");
        w_.rbDroite = named(new QRadioButton(u("lettres dans l'ordre inverse")), "rbDroite");
        // "No importance" is the initial order rule.
        w_.rbAucune->setChecked(true);
        o->addWidget(w_.rbAucune);
        o->addWidget(w_.rbGauche);
        o->addWidget(w_.rbDroite);
        lay->addWidget(w_.gbOrdre);
        w_.lbInclus = description("lbInclus", {});
        lay->addWidget(descriptionBox(w_.lbInclus));
    }

    void masque(QVBoxLayout* lay) {
        jeuRow(lay, tagMasque, "Masque : ");
        lay->addWidget(lengths(w_.mas_, "Mas", true, 2, 15));
        // These names must match kTabChecks exactly for the check boxes to be stored.
        w_.mas_.minCheck->setObjectName(QStringLiteral("cbLgminMas"));
        w_.mas_.maxCheck->setObjectName(QStringLiteral("cbLgmaxMas"));
        w_.gbcorrespondance = named(new QGroupBox(u("Correspondance des jokers numérotés")), "gbcorrespondance");
        auto* c = new QVBoxLayout(w_.gbcorrespondance);
        w_.rbApplication = named(new QRadioButton(u("application : un joker, une seule lettre")), "rbApplication");
        w_.rbInjection =
            named(new QRadioButton(u("injection : jokers différents, lettres différentes")), "rbInjection");
        w_.rbBijection = named(new QRadioButton(u("bijection : une lettre, un seul joker")), "rbBijection");
        // Initial choice only; readTabFields then checks the stored one.
        w_.rbApplication->setChecked(true);
        c->addWidget(w_.rbApplication);
        c->addWidget(w_.rbInjection);
        c->addWidget(w_.rbBijection);
        lay->addWidget(w_.gbcorrespondance);
        w_.lbMasque = description("lbMasque", {});
        lay->addWidget(descriptionBox(w_.lbMasque));
    }

    void contient(QVBoxLayout* lay) {
        jeuRow(lay, tagContient, "Jeu de lettres : ");
        lay->addWidget(lengths(w_.con_, "Con", false, 2, 15));
        w_.cbOrdre = named(new QCheckBox(u("lettres dans le même ordre que dans le jeu de lettres")), "cbOrdre");
        lay->addWidget(w_.cbOrdre);
        w_.gbRequis = named(new QGroupBox(u("Nombre de lettres requises parmi celles du jeu de lettres")), "gbRequis");
        auto* r = new QHBoxLayout(w_.gbRequis);
        // The 0 to 99 range allows zero required letters, and readTabFields keeps that range.
        w_.cseNbLettresCon = spin("cseNbLettresCon", 0, 99, 2);
        r->addWidget(new QLabel(u("Minimum : ")));
        r->addWidget(w_.cseNbLettresCon);
        r->addStretch(1);
        lay->addWidget(w_.gbRequis);
        w_.lbContient = description("lbContient", {});
        lay->addWidget(descriptionBox(w_.lbContient));
    }

    void contientPas(QVBoxLayout* lay) {
        jeuRow(lay, tagContientPas, "Jeu de lettres : ");
        lay->addWidget(lengths(w_.pas_, "Pas", false, 2, 15));
        w_.gbTolere = named(new QGroupBox(u("Nombre de lettres tolérées parmi celles du jeu de lettres")), "gbTolere");
        auto* r = new QHBoxLayout(w_.gbTolere);
        // Default 0 means no letter tolerated, the same fallback as in kTabSpins.
        w_.cseNbLettresPas = spin("cseNbLettresPas", 0, 99, 0);
        r->addWidget(new QLabel(u("Maximum : ")));
        r->addWidget(w_.cseNbLettresPas);
        r->addStretch(1);
        lay->addWidget(w_.gbTolere);
        lay->addWidget(descriptionBox(description(
            "lbContientPas", u("Sélectionne les mots qui ne contiennent aucune des lettres du jeu de lettres. En "
                               "interface mode expert, vous pouvez tolérer un certain nombre de ces lettres."))));
    }

    void expert(QVBoxLayout* lay) {
        auto* grid = new QGridLayout;
        // Six filters. Row 0 has a combo box but no line edit; its third column holds the letters
        // row instead, so edFiltre[0] is not set here.
        for (int i = 0; i < 6; ++i) {
            auto* cb = new QComboBox;
            cb->setObjectName(QStringLiteral("cbFiltre%1").arg(i + 1));
            // Sixteen visible items match the sixteen filter names that finalTouches adds.
            cb->setMaxVisibleItems(16);
            cb->setMinimumWidth(120);
            w_.cbFiltre[std::size_t(i)] = cb;
            grid->addWidget(new QLabel(QStringLiteral("%1").arg(i + 1)), i, 0);
            grid->addWidget(cb, i, 1);
            if (i == 0) {
                auto* row = new QHBoxLayout;
                grid->addLayout(row, 0, 2);
                // Only the expert page puts its letters row inside a grid instead of under a
                // label.
                w_.jeuRows_[tagExpert] = row;
                continue;
            }
            auto* ed = new QLineEdit;
            ed->setObjectName(QStringLiteral("edFiltre%1").arg(i + 1));
            // Each filter argument takes at most 99 characters.
            ed->setMaxLength(99);
            w_.edFiltre[std::size_t(i)] = ed;
            grid->addWidget(ed, i, 2);
        }
        grid->setColumnStretch(2, 1);
        auto* filters = new QGroupBox(u("Filtres"));
        filters->setLayout(grid);
        lay->addWidget(filters);
        auto* logic = new QGroupBox(u("Logique de combinaison des filtres"));
        auto* l = new QHBoxLayout(logic);
        // The default logic joins all six filters with "et", in at most 128 characters.
        w_.edLogique = named(new QLineEdit(u("1 et 2 et 3 et 4 et 5 et 6")), "edLogique");
        w_.edLogique->setMaxLength(128);
        w_.bResetFiltre = named(new QPushButton(u("réinit filtre ->")), "bResetFiltre");
        l->addWidget(w_.bResetFiltre);
        l->addWidget(w_.edLogique, 1);
        lay->addWidget(logic);
        lay->addWidget(lengths(w_.exp_, "Exp", true, 2, 15));
        w_.exp_.minCheck->setObjectName(QStringLiteral("cbLgminExp"));
        w_.exp_.maxCheck->setObjectName(QStringLiteral("cbLgmaxExp"));
        lay->addWidget(descriptionBox(description(
            "lbExpert", u("Combine jusqu'à six filtres (Inclus, Contient, Masque, Valeur, Longueur...) par une "
                          "logique faite des chiffres 1 à 6, de parenthèses et des opérateurs 'et' et 'ou'."))));
    }

    void anagramme(QVBoxLayout* lay) {
        lay->addWidget(new QLabel(u("Jeu de lettres : ")));
        w_.mAna = memo("mAna", 60);
        lay->addWidget(w_.mAna);
        w_.lMotsChoisis = named(new QLabel(u("Mots choisis : ")), "lMotsChoisis");
        lay->addWidget(w_.lMotsChoisis);
        w_.mMotsChoisis = memo("mMotsChoisis", 48);
        lay->addWidget(w_.mMotsChoisis);
        // The letters row comes after the chosen words, labelled as what remains to place.
        jeuRow(lay, tagAnagramme, "Reste à placer:");
        lay->addWidget(new QLabel(u("Mots interdits : ")));
        w_.mMotsInterdits = memo("mMotsInterdits", 48);
        lay->addWidget(w_.mMotsInterdits);
        auto* box = lengths(w_.ana_, "Ana", true, 2, 15);
        w_.ana_.minCheck->setObjectName(QStringLiteral("cbLgMinAna"));
        w_.ana_.maxCheck->setObjectName(QStringLiteral("cbLgMaxAna"));
        lay->addWidget(box);
        auto* words = new QGroupBox(u("Nombre de mots"));
        auto* r = new QHBoxLayout(words);
        // Word counts run 1 to 99, with defaults 1 and 5 as in kTabSpins.
        w_.cseNbMinAna = spin("cseNbMinAna", 1, 99, 1);
        w_.cseNbMaxAna = spin("cseNbMaxAna", 1, 99, 5);
        r->addWidget(new QLabel(u("Min:")));
        r->addWidget(w_.cseNbMinAna);
        r->addSpacing(12);
        r->addWidget(new QLabel(u("Max:")));
        r->addWidget(w_.cseNbMaxAna);
        r->addStretch(1);
        lay->addWidget(words);
        lay->addWidget(descriptionBox(description(
            "lbAnagramme", u("Recherche les anagrammes d'un jeu de lettres en un ou plusieurs mots. Les mots "
                             "choisis sont retirés du jeu de lettres ; les mots interdits n'apparaîtront pas."))));
    }

    // Shared by the Escalettre and Doublets pages. It writes the created widgets into the window
    // members passed by reference and leaves the radio buttons unnamed, so the callers can name
    // them.
    void ladder(QVBoxLayout* lay, int tag, QLineEdit*& target, const char* targetName, QRadioButton*& path,
                QRadioButton*& distance, QRadioButton*& farthest, QSpinBox*& box, QLabel*& desc, bool doublets) {
        jeuRow(lay, tag, "Mot initial : ");
        auto* row = new QHBoxLayout;
        auto* l = new QLabel(u("Mot cible : "));
        l->setMinimumWidth(110);
        row->addWidget(l);
        target = named(new QLineEdit, targetName);
        target->setMaxLength(256);
        row->addWidget(target, 1);
        lay->addLayout(row);
        auto* choices = new QGroupBox(u("Recherche"));
        auto* g = new QGridLayout(choices);
        path = new QRadioButton(u("Chercher un chemin du mot initial à la cible"));
        distance = new QRadioButton(u("Chercher les mots éloignés du mot initial de"));
        farthest = new QRadioButton(u("Chercher les mots les plus éloignés du mot initial"));
        // Doublets takes a distance from -999999 to 999999 with default 1; Escalettre takes 0 to
        // 99 with default 5. Neither name is in kTabSpins, so these values are not stored.
        box = doublets ? spin("cseDistanceDou", -999999, 999999, 1) : spin("cseDistanceEsc", 0, 99, 5);
        // Searching a path to the target is the initial choice.
        path->setChecked(true);
        g->addWidget(path, 0, 0, 1, 2);
        g->addWidget(distance, 1, 0);
        g->addWidget(box, 1, 1);
        g->addWidget(farthest, 2, 0, 1, 2);
        g->setColumnStretch(2, 1);
        lay->addWidget(choices);
        desc = description(doublets ? "lbDoublets" : "lbEscalettres", {});
        lay->addWidget(descriptionBox(desc));
    }

    void escalettre(QVBoxLayout* lay) {
        ladder(lay, tagEscalettre, w_.edLogoCible, "edLogoCible", w_.rbLogoCible, w_.rbLogoDistance, w_.rbLogoPlusLoin,
               w_.cseDistanceEsc, w_.lbEscalettres, false);
        w_.rbLogoCible->setObjectName(QStringLiteral("rbLogoCible"));
        w_.rbLogoDistance->setObjectName(QStringLiteral("rbLogoDistance"));
        w_.rbLogoPlusLoin->setObjectName(QStringLiteral("rbLogoPlusLoin"));
    }

    void doublets(QVBoxLayout* lay) {
        ladder(lay, tagDoublets, w_.edCible, "edCible", w_.rbDoubletChemin, w_.rbDoubletEloignes, w_.rbDoubletPlusLoin,
               w_.cseDistanceDou, w_.lbDoublets, true);
        w_.rbDoubletChemin->setObjectName(QStringLiteral("rbDoubletChemin"));
        w_.rbDoubletEloignes->setObjectName(QStringLiteral("rbDoubletEloignes"));
        w_.rbDoubletPlusLoin->setObjectName(QStringLiteral("rbDoubletPlusLoin"));
    }

    void palindrome(QVBoxLayout* lay) {
        // Two inner pages: the beginning of the sentence read left to right, and its end read
        // right to left.
        w_.pcPalindrome = named(new QTabWidget, "pcPalindrome");
        // The same starting texts that finalTouches sets again.
        w_.mDebut = named(new QPlainTextEdit(u("ESOPE RES*")), "mDebut");
        w_.mFin = named(new QPlainTextEdit(u("* SE REPOSE")), "mFin");
        auto* left = named(new QWidget, "tsGaucheDroite");
        (new QVBoxLayout(left))->addWidget(w_.mDebut);
        auto* right = named(new QWidget, "tsDroiteGauche");
        (new QVBoxLayout(right))->addWidget(w_.mFin);
        w_.pcPalindrome->addTab(left, u("de gauche à droite"));
        w_.pcPalindrome->addTab(right, u("de droite à gauche"));
        // The inner tab control is fixed at 150 pixels high, so the description box stays visible
        // below it.
        w_.pcPalindrome->setFixedHeight(150);
        lay->addWidget(w_.pcPalindrome);
        lay->addWidget(descriptionBox(description(
            "lbPalindrome", u("Aide à la construction de palindromes : QOR cherche les mots qui prolongent le début "
                              "(de gauche à droite) ou la fin (de droite à gauche) de votre phrase, de sorte qu'elle "
                              "se lise de la même façon dans les deux sens."))));
    }

    void lexique(QVBoxLayout* lay) {
        lay->addWidget(new QLabel(u("Lexique : ")));
        w_.mLexique = memo("mLexique", 120);
        lay->addWidget(w_.mLexique);
        lay->addWidget(lengths(w_.lex_, "Lex", false, 2, 15));
        lay->addWidget(descriptionBox(description(
            "lbLexique", u("Recherche les mots qui s'écrivent en mettant bout à bout des fragments du lexique "
                           "(séparés par des espaces ou des virgules), chacun pouvant servir plusieurs fois."))));
    }

    void puzzle(QVBoxLayout* lay) {
        lay->addWidget(new QLabel(u("Pièces du puzzle : ")));
        w_.mPuzzle = memo("mPuzzle", 120);
        lay->addWidget(w_.mPuzzle);
        auto* box = lengths(w_.puz_, "Puz", true, 2, 15);
        w_.puz_.minCheck->setObjectName(QStringLiteral("cbLgMinPuz"));
        w_.puz_.maxCheck->setObjectName(QStringLiteral("cbLgMaxPuz"));
        lay->addWidget(box);
        auto* words = new QGroupBox(u("Nombre de mots"));
        auto* r = new QHBoxLayout(words);
        w_.cseNbMinPuz = spin("cseNbMinPuz", 1, 99, 1);
        w_.cseNbMaxPuz = spin("cseNbMaxPuz", 1, 99, 5);
        r->addWidget(new QLabel(u("Min:")));
        r->addWidget(w_.cseNbMinPuz);
        r->addSpacing(12);
        r->addWidget(new QLabel(u("Max:")));
        r->addWidget(w_.cseNbMaxPuz);
        r->addStretch(1);
        lay->addWidget(words);
        lay->addWidget(descriptionBox(description(
            "lbPuzzle", u("Recherche les suites de mots qui emploient toutes les pièces du puzzle, chacune une "
                          "seule fois."))));
    }

    void boogle(QVBoxLayout* lay) {
        jeuRow(lay, tagBoogle, "Jeu de lettres : ");
        auto* row = new QHBoxLayout;
        w_.sgBoogle = new BoggleGrid;
        // The grid is aligned to the top, beside the column with size and points.
        row->addWidget(w_.sgBoogle, 0, Qt::AlignTop);
        auto* side = new QVBoxLayout;
        auto* size = new QGroupBox(u("Taille de la grille"));
        auto* s = new QFormLayout(size);
        // Columns and rows run 2 to 40 with default 4, the same as in readTabFields and kTabSpins.
        w_.cseGridH = spin("cseGridH", 2, 40, 4);
        w_.cseGridV = spin("cseGridV", 2, 40, 4);
        s->addRow(u("Colonnes :"), w_.cseGridH);
        s->addRow(u("Lignes :"), w_.cseGridV);
        side->addWidget(size);
        auto* points = new QGroupBox(u("Nombre de points"));
        // Starts at "0", shown 6 points larger and bold.
        w_.lbBogPoints = named(new QLabel(u("0")), "lbBogPoints");
        QFont f = w_.lbBogPoints->font();
        f.setPointSize(f.pointSize() + 6);
        f.setBold(true);
        w_.lbBogPoints->setFont(f);
        (new QVBoxLayout(points))->addWidget(w_.lbBogPoints);
        side->addWidget(points);
        side->addStretch(1);
        row->addLayout(side);
        row->addStretch(1);
        lay->addLayout(row);
        // Boggle lengths start at 3, matching the kTabSpins fallback for "cseLgMinBog".
        auto* box = lengths(w_.bog_, "Bog", true, 3, 15);
        w_.bog_.minCheck->setObjectName(QStringLiteral("cbLgMinBog"));
        w_.bog_.maxCheck->setObjectName(QStringLiteral("cbLgMaxBog"));
        lay->addWidget(box);
        lay->addWidget(descriptionBox(description(
            "lbBoogle", u("Recherche tous les mots cachés dans une grille de Boggle, lue ligne par ligne dans le jeu "
                          "de lettres, avec leur total de points. Double-cliquez un mot trouvé pour voir son chemin "
                          "dans la grille."))));
    }

    void zav(QVBoxLayout* lay) {
        // The page is the script editor. The window members point at its editor, log, splitter and
        // position label; readLayout and writeSettings use sZAV, and finalTouches clears mLog.
        w_.scriptEditor_ = new ScriptEditor;
        w_.mZAV = w_.scriptEditor_->editor();
        w_.mLog = w_.scriptEditor_->log();
        w_.sZAV = w_.scriptEditor_->splitter();
        w_.lPositionSaisie = w_.scriptEditor_->positionLabel();
        // Stretch 1 lets the editor fill the page, since build adds no stretch after it.
        lay->addWidget(w_.scriptEditor_, 1);
    }

    FQOR& w_;
};

// The temporary builder must run before the start-up readers, which use the members it sets, such
// as sZAV and the named spin boxes.
void FQOR::buildTabs() { TabBuilder(*this).build(); }

}  // namespace qor
