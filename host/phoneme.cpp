// The phonetic symbols dialog: the table of the 39 phonemes (label, example
// words, symbols offered), its three tabs and the presets.
#include "phoneme.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "aide.h"
#include "message_boxes.h"
#include "qt_names.h"
#include "text_codec.h"
#include "zav_host.h"

namespace qor {

namespace {

struct PhonemeDef {
    const char* phoneme;
    const char* examples;
    const char* symbols;  // the characters offered, in order
};

constexpr PhonemeDef kPhonemes[Phoneme::kPositions] = {
    {"é", "thé, fermer, blé", "é"},
    {"è", "dais, être, procès", "éè"},
    {"eu", "coeur, peur, neuf", "êe"},
    {"eu", "deux, voeu, peu", "Ee"},
    {"e", "le, demain, premier", "e"},
    {"a", "crabe, papa, nappe", "a"},
    {"A", "âne, pâle, mât", "Aa"},
    {"o", "or, robe, donne", "o"},
    {"O", "dos, chevaux, rose", "Oo"},
    {"i", "il, habit, dîne", "i"},
    {"ou", "doux, genou, roue", "U"},
    {"u", "tu, user, sûr", "u"},
    {"in", "pain, sein, lin", "î"},
    {"un", "alun parfum, lundi", "ûî"},
    {"an", "vent, sans, paon", "â"},
    {"on", "onde, bon, honte", "ô"},
    {"y", "lieu, yeux, bille, pied", "ïi"},
    {"u", "huile, lui, nuit", "ÿu"},
    {"ou", "oui, loin, ouest", "üU"},
    {"p", "pas, cap", "p"},
    {"t", "tu, étale, lutte", "t"},
    {"k", "caste, que, képi,", "k"},
    {"b", "bien, abîme, club", "b"},
    {"d", "don, broder, bled", "d"},
    {"g", "gare, vague, zigzag", "g"},
    {"f", "fou, affreux, chef", "f"},
    {"v", "vite, ouvrir", "v"},
    {"s", "souffle, chasse, hélas", "s"},
    {"z", "rose, zébu, maison", "z"},
    {"ch", "choix, tâche, Auch", "H"},
    {"j", "âge, jus, geôle", "j"},
    {"l", "large, molle, mal", "l"},
    {"r", "rude, mari, ouvrir", "r"},
    {"m", "maison, amener, blême", "m"},
    {"gn", "ignoble, digne, bagne", "N"},
    {"n", "nous, fanal, dolmen", "n"},
    {"ng", "planning, ring", "G"},
    {"h", "hache (aspiré)", "'"},
    {"r", "jota, xeres (espagnol)", "xr"},
};

struct TabDef {
    const char* name;
    const char* caption;
    int first, last;  // 0-based positions
};

constexpr TabDef kTabs[] = {
    {"tsVoyellesOrales", "Voyelles orales", 0, 11},
    {"tsVoyellesNasales", "Voyelles nasales et semi-voyelles", 12, 18},
    {"tsConsonnes", "Consonnes", 19, 38},
};

QString setText(zavhost::PhonemeSet set) { return fromEngine(zavhost::phonemeSet(set)); }

}  // namespace

QString fineSet() { return setText(zavhost::PhonemeSet::fine); }
QString mediumSet() { return setText(zavhost::PhonemeSet::medium); }
QString coarseSet() { return setText(zavhost::PhonemeSet::coarse); }

// The preset runs last because it writes into every list, and those lists exist only once
// buildPage has run for all three tabs; a `current` whose length is not kPositions is not loaded,
// and the fine set is shown instead.
Phoneme::Phoneme(const QString& current, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FPhoneme"));
    setWindowTitle(u("Choix des symboles phonétiques"));
    auto* lay = new QVBoxLayout(this);
    // The tab widget is kept in tabs_ so that accept can bring forward the tab holding the first
    // bad position.
    auto* tabs = tabs_ = new QTabWidget;
    tabs->setObjectName(QStringLiteral("pcPhonemes"));
    for (const TabDef& t : kTabs) {
        QWidget* page = buildPage(t.first, t.last);
        page->setObjectName(QString::fromLatin1(t.name));
        tabs->addTab(page, u(t.caption));
    }
    lay->addWidget(tabs);
    auto* presets = new QHBoxLayout;
    presets->addWidget(new QLabel(u("Jeux de symboles prédéfinis :")));
    struct PresetDef {
        const char* name;
        const char* text;
        QString (*set)();
    };
    // Each button stores a function pointer rather than a string, so the preset set is fetched
    // from the engine again on every click.
    for (const PresetDef& p : {PresetDef{"bFin", "Fin", &fineSet}, PresetDef{"bMoyen", "Moyen", &mediumSet},
                               PresetDef{"bGrossier", "Grossier", &coarseSet}}) {
        auto* b = new QPushButton(u(p.text));
        b->setObjectName(QString::fromLatin1(p.name));
        // With auto-default off, focusing a preset button does not make it the default, so Enter
        // in an edited list still reaches the OK button of the button box.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, set = p.set] { preset(set()); });
        presets->addWidget(b);
    }
    presets->addStretch(1);
    lay->addLayout(presets);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Help)->setText(u("Aide"));
    buttons->button(QDialogButtonBox::Cancel)->setText(u("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &Phoneme::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { showHelp(this, u("_Symboles phonétiques")); });
    lay->addWidget(buttons);
    // A 39-character current set is copied position by position; any other length, empty included,
    // gives the fine set.
    preset(current.size() == kPositions ? current : fineSet());
}

QWidget* Phoneme::buildPage(int first, int last) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Rows are the phoneme count halved, rounded up: positions 0 to 11 give (11 + 2) / 2 = 6 rows,
    // 12 to 18 give 4, 19 to 38 give 10.
    int rows = (last - first + 2) / 2;  // two columns of phonemes
    for (int k = first; k <= last; ++k) {
        const PhonemeDef& def = kPhonemes[k];
        auto* list = new QComboBox;
        list->setObjectName(QStringLiteral("cbPhoneme%1").arg(k + 1));
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        // Each position holds one symbol; the list is editable, so any character can be typed and
        // is only checked by badPositions on accept.
        list->lineEdit()->setMaxLength(1);
        for (QChar c : u(def.symbols)) list->addItem(QString(c));
        list->setMinimumWidth(52);
        auto* sound = new QLabel(u("<b>%1</b>").arg(u(def.phoneme).toHtmlEscaped()));
        auto* examples = new QLabel(u(def.examples));
        // The first column is filled top to bottom, then the second; each phoneme takes three
        // cells (label, examples, list), so the second column starts at grid column 3. Example: on
        // the second tab, k = 16 gives k - first = 4 and rows = 4, so row 0, column 3.
        int row = (k - first) % rows, col = 3 * ((k - first) / rows);
        grid->addWidget(sound, row, col);
        grid->addWidget(examples, row, col + 1);
        grid->addWidget(list, row, col + 2);
        lists_[std::size_t(k)] = list;
    }
    // Columns 1 and 4 hold the example labels and take the spare width; the stretch row below the
    // last row keeps the rows at the top.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(rows, 1);
    return page;
}

void Phoneme::preset(const QString& set) {
    // Only as many positions as the set holds are written: a shorter set leaves the later lists
    // unchanged, and characters beyond 39 are ignored.
    for (int k = 0; k < kPositions && k < set.size(); ++k) lists_[std::size_t(k)]->setEditText(QString(set[k]));
}

QString Phoneme::chosenSet() const {
    QString set;
    // An empty list adds nothing, so the result is then shorter than 39 and every later symbol
    // moves down one position.
    for (QComboBox* list : lists_) set += list->currentText().left(1);
    return set;
}

QList<int> Phoneme::badPositions() const {
    QList<int> bad;
    for (int k = 0; k < kPositions; ++k) {
        QString c = lists_[std::size_t(k)]->currentText().left(1);
        // The position is refused when toEngine gives no bytes for the character; it is reported
        // 1-based, as the message to the user shows it.
        if (c.isEmpty() || !toEngine(c)) bad << k + 1;
    }
    return bad;
}

// A set with an empty position would shift every later phoneme: it is never
// handed to the main window.
void Phoneme::accept() {
    QList<int> bad = badPositions();
    if (!bad.isEmpty()) {
        // Only the first bad position is reported: its tab is selected by checking it against each
        // tab's inclusive range, and its list gets the focus.
        int k = bad.first();
        for (int t = 0; t < int(std::size(kTabs)); ++t)
            if (k - 1 >= kTabs[t].first && k - 1 <= kTabs[t].last) tabs_->setCurrentIndex(t);
        lists_[std::size_t(k - 1)]->setFocus();
        showMessage(this, Msg::phonemeIncomplet, {QString::number(k), u(kPhonemes[k - 1].phoneme)});
        return;
    }
    QDialog::accept();
}

}  // namespace qor
