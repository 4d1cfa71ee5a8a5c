// The questions a running script asks: the input window FPrompt for a text
// (message kind 6) and the file dialog for a file name (kind 5). An answer the
// script cannot receive whole is refused with a message, never cut.
#pragma once

#include <QDialog>
#include <string>

#include "zav_api.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class Prompt : public QDialog {
    Q_OBJECT
public:
    // `capacity`: the bytes the answer may hold, its zero byte aside.
    Prompt(const QString& reason, std::size_t capacity, QWidget* parent = nullptr);
    // The accepted answer in CP1252.
    const std::string& answer() const { return answer_; }
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::size_t capacity_;
    std::string answer_;
    QLabel* Reason = nullptr;
    QLineEdit* edInput = nullptr;
    QPushButton *bYes = nullptr, *bAbort = nullptr;
};

// Shows the question of a kind 5 or 6 message and writes the answer, or marks
// it cancelled (the script then receives an empty text).
void answerScriptQuestion(QWidget* parent, ZavMessage& message);

}  // namespace qor
