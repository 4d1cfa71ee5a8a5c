// The letter values dialog: 26 spin boxes in four columns, the group that
// changes every letter at once, and the key gestures that change one letter.
#include "abecedaire.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "aide.h"
#include "qt_names.h"
#include "zav_host.h"

namespace qor {

namespace {

// With seven rows, the 26 letters fill four column pairs, the last holding only five letters:
// letter i goes to row i % 7, its label to column 2 × (i / 7) and its spin box to the column
// after. For example J (i = 9) sits in row 2, with its label in column 2 and its spin box in
// column 3.
constexpr int kRows = 7;  // letters per column

}  // namespace

// buildLetters must run before setAll, because setAll writes into the spin boxes that buildLetters
// stores in ud_.
Abecedaire::Abecedaire(std::span<const std::int32_t, 26> values, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FAbecedaire"));
    setWindowTitle(u("Valeur des lettres"));
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(buildLetters());
    auto* side = new QVBoxLayout;
    side->addWidget(buildAllLetters());
    side->addWidget(buildShortcuts());
    side->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Help)->setText(u("Aide"));
    buttons->button(QDialogButtonBox::Cancel)->setText(u("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { showHelp(this, u("_Valeur des lettres")); });
    side->addWidget(buttons);
    lay->addLayout(side);
    setAll(values);
    installEventFilter(this);  // letter keys that reach the dialog from its buttons
}

QWidget* Abecedaire::buildLetters() {
    auto* box = new QGroupBox(u("Valeur de chaque lettre"));
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 26; ++i) {
        QChar letter(char16_t(u'A' + i));
        auto* spin = new QSpinBox;
        spin->setObjectName(QStringLiteral("ud") + letter);
        spin->setRange(kMinValue, kMaxValue);
        // Key events aimed at a spin box reach eventFilter first, so a letter typed while a box
        // has the focus changes that letter's value instead of being typed into the box.
        spin->installEventFilter(this);
        auto* label = new QLabel(QString(letter));
        label->setBuddy(spin);
        grid->addWidget(label, i % kRows, 2 * (i / kRows), Qt::AlignRight);
        grid->addWidget(spin, i % kRows, 2 * (i / kRows) + 1);
        // ud_ holds the spin boxes in alphabet order, A at index 0. values(), setAll, rang and
        // letterKey all rely on this order.
        ud_[std::size_t(i)] = spin;
    }
    return box;
}

QWidget* Abecedaire::buildAllLetters() {
    auto* box = new QGroupBox(u("Toutes les lettres"));
    auto* lay = new QHBoxLayout(box);
    auto* udAll = new QWidget;
    udAll->setObjectName(QStringLiteral("udAll"));
    udAll->setToolTip(u("augmente ou diminue de 1 la valeur de toutes les lettres"));
    auto* arrows = new QVBoxLayout(udAll);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // Up adds 1 and down subtracts 1. Auto-repeat keeps emitting clicked while the arrow is held,
    // so holding an arrow shifts every letter step by step.
    for (auto [arrow, delta] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* b = new QToolButton;
        b->setObjectName(delta > 0 ? QStringLiteral("udAllPlus") : QStringLiteral("udAllMoins"));
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        connect(b, &QToolButton::clicked, this, [this, delta] { addToAll(delta); });
        arrows->addWidget(b);
    }
    lay->addWidget(udAll);
    struct ButtonDef {
        const char* name;
        const char* text;
        const char* hint;
        void (Abecedaire::*action)();
    };
    // The '&' in each text gives the button an Alt mnemonic. eventFilter leaves Alt-modified
    // letters alone, so Alt+S, Alt+R and Alt+Z still reach these buttons.
    static constexpr ButtonDef kButtons[] = {
        {"bScrabble", "&Scrabble", "chaque lettre a sa valeur selon le jeu Scrabble", &Abecedaire::scrabble},
        {"bRang", "&Rang", "la valeur d'une lettre est son rang dans l'alphabet (A=1,...,Z=26)", &Abecedaire::rang},
        {"bRaz", "&Zéro", "la valeur des 26 lettres est zéro", &Abecedaire::zero},
    };
    for (const ButtonDef& def : kButtons) {
        auto* b = new QPushButton(u(def.text));
        b->setObjectName(QString::fromLatin1(def.name));
        b->setToolTip(u(def.hint));
        // Without this, a focused push button would become the dialog's default button, and Enter
        // would run Scrabble, Rang or Zéro instead of OK.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, def.action);
        lay->addWidget(b);
    }
    return box;
}

QWidget* Abecedaire::buildShortcuts() {
    auto* box = new QGroupBox(u("Raccourcis clavier"));
    auto* lay = new QVBoxLayout(box);
    for (const char* line : {"Tapez une lettre au clavier pour augmenter sa valeur de 1.",
                             "Idem, avec la touche Shift enfonçée : la valeur diminue de 1.",
                             "Idem, avec la touche Ctrl enfonçée : la valeur est remise à 0."}) {
        auto* label = new QLabel(u(line));
        label->setWordWrap(true);
        lay->addWidget(label);
    }
    return box;
}

Abecedaire::Values Abecedaire::values() const {
    Values out{};
    for (std::size_t i = 0; i < ud_.size(); ++i) out[i] = ud_[i]->value();
    return out;
}

// Copies min(26, values.size()) values. Letters beyond a shorter span keep the value they already
// show.
void Abecedaire::setAll(std::span<const std::int32_t> values) {
    for (std::size_t i = 0; i < ud_.size() && i < values.size(); ++i) ud_[i]->setValue(values[i]);
}

// QSpinBox::setValue clamps to kMinValue..kMaxValue. A letter already at 99 stays at 99 while the
// others rise, so repeated clicks can squeeze different values together.
void Abecedaire::addToAll(int delta) {
    for (QSpinBox* s : ud_) s->setValue(s->value() + delta);
}

void Abecedaire::scrabble() { setAll(zavhost::defaultLetterValues()); }

// Sets each letter to its rank in the alphabet: A becomes 1 and Z becomes 26.
void Abecedaire::rang() {
    for (std::size_t i = 0; i < ud_.size(); ++i) ud_[i]->setValue(int(i) + 1);
}

void Abecedaire::zero() {
    for (QSpinBox* s : ud_) s->setValue(0);
}

// Letters outside 0..25 are ignored. Ctrl takes precedence over Shift, so Ctrl+Shift+E sets E to
// 0. A plain E press raises E by 1, clamped at 99 by the spin box.
void Abecedaire::letterKey(int letter, Qt::KeyboardModifiers modifiers) {
    if (letter < 0 || letter >= 26) return;
    QSpinBox* s = ud_[std::size_t(letter)];
    if (modifiers & Qt::ControlModifier)
        s->setValue(0);
    else
        s->setValue(s->value() + (modifiers & Qt::ShiftModifier ? -1 : 1));
}

// Letter keys are taken from the spin boxes, which would refuse them anyway;
// the value changes when the key is released, as the shortcuts group says.
bool Abecedaire::eventFilter(QObject* watched, QEvent* event) {
    // The filter consumes both the press and the release of a letter key, so a spin box never sees
    // either one. Only the release changes a value.
    bool press = event->type() == QEvent::KeyPress;
    if (press || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Alt combinations pass through so that the buttons' mnemonics keep working.
        bool letter = key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z && !(key->modifiers() & Qt::AltModifier);
        if (letter) {
            // Auto-repeated releases are skipped, so holding a key changes its letter once. Qt
            // reports letter keys as Key_A..Key_Z whatever the Shift state, so key() - Key_A gives
            // 0..25.
            if (!press && !key->isAutoRepeat()) letterKey(key->key() - Qt::Key_A, key->modifiers());
            return true;
        }
    }
    // Keys other than letters, and all other events, follow normal Qt handling.
    return QDialog::eventFilter(watched, event);
}

}  // namespace qor
