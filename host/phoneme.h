// The phonetic symbols dialog FPhoneme: one editable list per phoneme on
// three tabs, the three preset sets, and the chosen set of 39 symbols, which
// is refused while a position is empty or holds a character CP1252 lacks.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QComboBox;
class QTabWidget;

namespace qor {

class Phoneme : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPositions = 39;

    // `current`: the main window's set; a set that does not hold exactly 39
    // characters is replaced by the fine one.
    explicit Phoneme(const QString& current, QWidget* parent = nullptr);

    // The first character of each list, in position order.
    QString chosenSet() const;
    // Fills every list from a preset.
    void preset(const QString& set);
    // The positions whose list is empty or not a CP1252 character (1-based).
    QList<int> badPositions() const;

    void accept() override;

private:
    QWidget* buildPage(int first, int last);

    QTabWidget* tabs_ = nullptr;
    std::array<QComboBox*, kPositions> lists_{};
};

// The three preset sets of 39 characters.
QString fineSet();
QString mediumSet();
QString coarseSet();

}  // namespace qor
