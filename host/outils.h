// The dictionary tools dialog FOutils: the four-step new-dictionary wizard
// (input lists, invalid characters, duplicates and reference dictionary, the
// dictionary file), the comparison of two word lists, and the word-extraction
// scripts handed to the script editor.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "new_dico.h"
#include "zav_api.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace qor {

class Outils : public QDialog {
    Q_OBJECT
public:
    // Tabs of pcOutils, in page order.
    enum Page { pageNouveauDico = 0, pageCompareTxt = 1, pageDecoupage = 2 };
    // Steps of the new-dictionary wizard, in page order.
    enum Step { step1Entree = 0, step2Anomalies = 1, step3Doublons = 2, step4CreDico = 3 };

    // Opens one extraction script by file name in the script editor; true
    // when the editor took it.
    using Extraction = std::function<bool(const QString& fileName)>;

    Outils(ZAV_API* engine, Page page, Extraction extraction, QWidget* parent = nullptr);
    ~Outils() override;

    // ---- commands, also reached by tests
    void choisirEntrees();                       // bFic1Txt: choose the lists, then read them
    void lireEntrees(const QStringList& files);  // reads the lists anew
    void etapePrecedente();
    void etapeSuivante();
    void creerDictionnaire();  // b4CreDico
    void creerFichierQor();    // Ctrl + press on ed4DicTxt
    void comparer();           // bComparer
    void extraire(bool upperCase);

    QStringList inputFiles() const { return inputFiles_; }
    const wordlists::NewDico* nouveauDico() const { return dico_.get(); }
    // The invalid character shown on step 2 (its index in the table).
    int currentChar() const { return current_; }
    void showChar(int index);

    static const char* const kExtracteur;
    static const char* const kExtracteurMaj;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildNouveauDico();
    QWidget* buildStep1();
    QWidget* buildStep2();
    QWidget* buildStep3();
    QWidget* buildStep4();
    QWidget* buildCompare();
    QWidget* buildDecoupage();
    // A line of a file field: its caption, the field (disabled until a name is
    // chosen) and its "..." button.
    QLineEdit* fileField(QWidget* page, QGridLayout* grid, int row, const char* caption, const char* name,
                         bool reference, bool mustExist);
    void refreshSteps();
    void stepShown(int step);
    void setAction(int action);
    void replacementTyped(const QString& text);
    bool loadReference(wordlists::ReferenceDico& reference);
    void showBuildSummary(const wordlists::NewDicoResult& result, bool referenceUsed);

    ZAV_API* engine_;
    Extraction extraction_;
    QStringList inputFiles_;
    std::unique_ptr<wordlists::NewDico> dico_;
    int current_ = -1;
    bool shown_ = false;
    Page firstPage_;

    QTabWidget* pcOutils = nullptr;
    QPushButton *bAideDico = nullptr, *bQuitter = nullptr;
    // New dictionary
    QTabWidget* pcNouveauDico = nullptr;
    QToolButton *sbPrevStep = nullptr, *sbNextStep = nullptr;
    QPushButton* bFic1Txt = nullptr;
    QCheckBox* cbTxtMaj = nullptr;
    QProgressBar* pb1NouvDico = nullptr;
    QLineEdit *ed1NbFic = nullptr, *ed1NbMots = nullptr;
    QListWidget* lb1Fichiers = nullptr;
    QGroupBox* gb2Illegal = nullptr;
    QLineEdit *ed2InvCar = nullptr, *ed2NewCar = nullptr;
    QLabel* lb2Code = nullptr;
    QToolButton *sb2PrevCar = nullptr, *sb2NextCar = nullptr;
    std::array<QRadioButton*, 4> rb2Action{};
    QCheckBox *cb3SupprDoublon = nullptr, *cb3DicDoublon = nullptr;
    QLineEdit* ed3DicQor = nullptr;
    QPushButton* b3DicQor = nullptr;
    QLineEdit *ed4DicTxt = nullptr, *ed4NbDicTxt = nullptr;
    QPushButton* b4CreDico = nullptr;
    QLabel* lb4Ecartes = nullptr;
    // Comparison
    std::array<QLineEdit*, 5> edFicTxt{};  // files 3 to 7: the two lists, then the three outputs
    std::array<QLabel*, 5> lbNbFicTxt{};   // their line counts
    QPushButton* bComparer = nullptr;
    QProgressBar* pbBarComp = nullptr;
    // Extraction
    QPushButton *bExtraire = nullptr, *bExtraireMaj = nullptr;
};

}  // namespace qor
