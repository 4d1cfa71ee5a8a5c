// The input window FPrompt and the file question of a running script.
#include "prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "message_boxes.h"
#include "qt_names.h"
#include "text_codec.h"
#include "zav_host.h"

namespace qor {

namespace {

// A file name goes to the script as file-system bytes; one that does not fit
// is refused and the dialog comes back.
void askFile(QWidget* parent, ZavMessage& message, const zavhost::InputRequest& request) {
    // The dialog is reopened until a name fits the buffer or the user cancels.
    for (;;) {
        QFileDialog dialog(parent, fromEngine(request.prompt));
        dialog.setObjectName(QStringLiteral("OpenDialogTxt"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters({u("Fichiers texte (*.txt)"), u("Tous (*)")});
        // A rejected dialog or an empty selection cancels the request, so the script learns that
        // no file was given.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            zavhost::cancelInput(message);
            return;
        }
        // The length is counted in file-system bytes, not characters, since those bytes are what
        // the script receives.
        QByteArray path = QFile::encodeName(dialog.selectedFiles().constFirst());
        if (std::size_t(path.size()) <= request.capacity) {
            zavhost::answerInput(message, std::string_view(path.constData(), std::size_t(path.size())));
            return;
        }
        // After the message the loop shows a fresh dialog.
        showMessage(parent, Msg::reponseTropLongue, {QString::number(request.capacity)});
    }
}

void askText(QWidget* parent, ZavMessage& message, const zavhost::InputRequest& request) {
    // The answer is already in engine bytes and within capacity, because Prompt::accept refuses
    // anything else.
    Prompt prompt(fromEngine(request.prompt), request.capacity, parent);
    if (prompt.exec() == QDialog::Accepted)
        zavhost::answerInput(message, prompt.answer());
    else
        zavhost::cancelInput(message);
}

}  // namespace

// capacity_ is a byte count, compared with the converted text and not with its character count.
Prompt::Prompt(const QString& reason, std::size_t capacity, QWidget* parent) : QDialog(parent), capacity_(capacity) {
    setObjectName(QStringLiteral("FPrompt"));
    setWindowTitle(u("Exécution d'une instruction SAISIE"));
    Reason = new QLabel(reason);
    Reason->setObjectName(QStringLiteral("Reason"));
    Reason->setWordWrap(true);
    // The prompt text comes from the script, so it is shown as plain text and never read as rich
    // text.
    Reason->setTextFormat(Qt::PlainText);
    edInput = new QLineEdit;
    edInput->setObjectName(QStringLiteral("edInput"));
    bYes = new QPushButton(u("OK"));
    bYes->setObjectName(QStringLiteral("bYes"));
    bYes->setDefault(true);
    bAbort = new QPushButton(u("&Annuler"));
    bAbort->setObjectName(QStringLiteral("bAbort"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Reason);
    lay->addWidget(edInput);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bYes);
    buttons->addWidget(bAbort);
    lay->addLayout(buttons);
    setMinimumWidth(420);
    connect(bYes, &QPushButton::clicked, this, &Prompt::accept);
    connect(bAbort, &QPushButton::clicked, this, &Prompt::reject);
}

// The typed text must be CP1252 and fit the script's buffer; otherwise the
// window stays open with a message.
void Prompt::accept() {
    QString text = edInput->text();
    // toEngine gives no bytes when a character has no engine encoding; the message then names the
    // first such character.
    std::optional<std::string> bytes = toEngine(text);
    if (!bytes) {
        showMessage(this, Msg::reponseCaractere, {firstForeignChar(text)});
        return;
    }
    if (bytes->size() > capacity_) {
        showMessage(this, Msg::reponseTropLongue, {QString::number(capacity_)});
        return;
    }
    // answer_ is set only when both checks pass, just before the dialog closes as accepted.
    answer_ = std::move(*bytes);
    QDialog::accept();
}

void Prompt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A beep on each show signals that the script is waiting, and the focus goes straight to the
    // input field.
    QApplication::beep();
    edInput->setFocus();
}

void answerScriptQuestion(QWidget* parent, ZavMessage& message) {
    zavhost::InputRequest request = zavhost::inputRequest(message);
    // Only a file request opens the file dialog; a message of any other kind is answered through
    // the text window.
    if (message.kind == ZAV_MSG_ASK_FILE)
        askFile(parent, message, request);
    else
        askText(parent, message, request);
}

}  // namespace qor
