// The Boggle grid sgBoogle: square cells of letters, and the path of a word
// drawn over them as a line through the centres of its cells.
#pragma once

#include <QColor>
#include <QPoint>
#include <QTableWidget>
#include <vector>

namespace qor {

class BoggleGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit BoggleGrid(QWidget* parent = nullptr);

    // Sizes the grid (cells twice the width of "X") and lays the letters row by
    // row; cells beyond the letters show a space.
    void setGrid(int columns, int rows, const QString& letters);
    // Cells of the path as 0-based (column, row); an empty path draws nothing.
    void setPath(std::vector<QPoint> cells, const QColor& colour);
    const std::vector<QPoint>& path() const { return path_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QPoint> path_;
    QColor colour_ = Qt::red;
};

}  // namespace qor
