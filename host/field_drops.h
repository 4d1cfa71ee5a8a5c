// Words dragged from the results pane and dropped on input fields: each field
// registered here accepts a drop of the results' type and hands the dropped
// text to its own action (replace the text, add a line, complete a palindrome,
// lay a Boggle grid).
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QMimeData;
class QWidget;

namespace qor {

class FieldDrops : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(const QString& text)>;

    explicit FieldDrops(QObject* parent = nullptr) : QObject(parent) {}

    // `target` receives the drag events (a scroll area's viewport, a combo
    // box's line edit); other drags keep the target's own handling.
    void add(QWidget* target, Action action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<QObject*, Action> actions_;
};

// The words of a drop, or an empty text when it is not a selection of the
// results pane.
QString droppedWords(const QMimeData* data);

}  // namespace qor
