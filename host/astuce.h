// The tip window FAstuce: eleven tips shown in turn, the next one on demand,
// and the choice not to show tips at start-up.
#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

namespace qor {

class Astuce : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTipCount = 11;

    // `lastAstuce` advances with each tip shown; `afficheAstuce` follows the
    // check box "Ne plus afficher d'astuces au démarrage" (inverted).
    Astuce(int& lastAstuce, bool& afficheAstuce, QWidget* parent = nullptr);

    // Shows tip lastAstuce modulo 11, then advances lastAstuce.
    void nextTip();
    QString shownTip() const;
    static QString tip(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    int& lastAstuce_;
    bool& afficheAstuce_;
    bool shown_ = false;
    QPlainTextEdit* mAstuce = nullptr;
    QCheckBox* cbAstuce = nullptr;
};

}  // namespace qor
