// The general options dialog FOptions: eight tabs over a copy of the main
// window's settings. Nothing is handed back before every field has been
// checked: a bad number names its field and keeps the dialog open.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qor {

// A font setting: the stored name ("(default)": the reference font) and
// height (negative: pixels, positive: points), and the font they give.
struct FontChoice {
    QString name = QStringLiteral("(default)");
    int height = -17;
    QFont font;
};

// The settings the dialog edits.
struct OptionsValues {
    bool afficheAstuce = true, rechargeDernierZAV = true, afficheImage = true, verbose = false;
    bool checkUpdates = false;
    bool interfaceSimple = true;
    bool colorerMots = false;
    std::array<std::int64_t, 50> colours{};
    FontChoice screenFont, formsFont, printerFont;
    bool fontForMenu = false;
    bool clearLog = false, dumpVarAbort = false, dumpVarAbend = true, selAbort = true;
    int cpuMult = 1, cpuAdd = 1, phChunkNb = 102400, phChunkNbT = 102400, mainVar = 200003, localVar = 1009;
    int stackSz = 128;
    bool elimineDoublons = true, afficheTailleDico = true;
    QString urlDictionnaire;
    std::array<std::int32_t, 15> tabPoints{};
    std::int64_t boggleColor = 255;
};

// One number of the "ZAV" tab: its field, label and accepted range.
struct SystemField {
    const char* name;
    const char* label;
    int OptionsValues::*member;
    int min, max;
};
extern const std::array<SystemField, 7> kSystemFields;

// The definition sites offered on the "Aide" tab.
QStringList definitionSites();

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // `dictionaries`: the loaded files in load order; `screenPreview` shows
    // the display font while it is being chosen (the results pane).
    OptionsDialog(const OptionsValues& values, const QStringList& dictionaries, QWidget* screenPreview,
                  QWidget* parent = nullptr);

    // The edited settings; meaningful once the dialog was accepted.
    OptionsValues values() const { return values_; }
    // Checks every field; on the first bad one shows why, focuses it and
    // answers false.
    bool validate();
    void accept() override;
    void reject() override;

    // Standard Boggle points.
    void boggleStandard();
    // Gives the selected dictionary this colour.
    void setDictionaryColour(const QColor& colour);
    int colourLine() const;

private:
    QWidget* pageDemarrage();
    QWidget* pageInterface();
    QWidget* pageCouleurs();
    QWidget* pagePolices();
    QWidget* pageZav();
    QWidget* pageDictionnaires();
    QWidget* pageAide();
    QWidget* pageBoggle();
    QWidget* fontGroup(const char* title, const char* prefix, FontChoice OptionsValues::*font);
    void load();
    void collect();
    void refreshColours();
    void refreshColourButton();
    void chooseDictionaryColour();
    void chooseBoggleColour();
    void chooseFont(FontChoice OptionsValues::*font);
    void showFont(FontChoice OptionsValues::*font);

    OptionsValues values_;
    QStringList dictionaries_;
    QPointer<QWidget> screenPreview_;
    QFont previewFont_;  // the pane's font before any change, put back by Cancel

    QCheckBox *cbAstuce = nullptr, *cbLoadZAV = nullptr, *cbAfficheImage = nullptr, *cbVerbose = nullptr;
    QCheckBox* cbCheckUpdates = nullptr;
    QRadioButton *rbInterfaceComplet = nullptr, *rbInterfaceSimple = nullptr;
    QCheckBox* cbColorerMots = nullptr;
    QListWidget* DicoList = nullptr;
    QPushButton* bCouleur = nullptr;
    QCheckBox* cbFontForMenu = nullptr;
    QCheckBox *cbClearLog = nullptr, *cbDumpVarAbort = nullptr, *cbDumpVarAbend = nullptr, *cbSelAbort = nullptr;
    QLineEdit* edCpuCount = nullptr;
    std::array<QLineEdit*, 7> systemEdits_{};
    QCheckBox *cbDoublons = nullptr, *cbTailleDico = nullptr;
    QComboBox* cbUrlAideEnLigne = nullptr;
    std::array<QSpinBox*, 15> ud_{};
};

}  // namespace qor
