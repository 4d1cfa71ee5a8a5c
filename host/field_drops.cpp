// Accepting drops of result words on the input fields.
#include "field_drops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include "results_pane.h"

namespace qor {

// Returns the UTF-8 payload of the results pane's words format, or an empty text for null data or
// any other format.
QString droppedWords(const QMimeData* data) {
    const QString type = QString::fromLatin1(kWordsMime);
    if (data == nullptr || !data->hasFormat(type)) return {};
    return QString::fromUtf8(data->data(type));
}

void FieldDrops::add(QWidget* target, Action action) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
    actions_[target] = std::move(action);
    // The entry is erased when the target is destroyed, so the map keeps no entry for a gone
    // widget; adding the same target again replaces its action.
    connect(target, &QObject::destroyed, this, [this](QObject* gone) { actions_.erase(gone); });
}

bool FieldDrops::eventFilter(QObject* watched, QEvent* event) {
    auto it = actions_.find(watched);
    if (it == actions_.end()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            // A drag with no words or only blanks is not consumed, so the target's own handling
            // still sees it.
            if (droppedWords(drag->mimeData()).trimmed().isEmpty()) return false;
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            QString words = droppedWords(drop->mimeData());
            if (words.trimmed().isEmpty()) return false;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // The action runs after the drop is accepted and gets the text untrimmed.
            it->second(words);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}

}  // namespace qor
