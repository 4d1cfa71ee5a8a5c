// Grid sizing, letters and the drawn path of the Boggle tab.
#include "boggle_grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>

namespace qor {

// The grid is display only: no headers, scroll bars, selection, editing or focus. Fixed sections
// with a 1-pixel minimum let setGrid impose its own cell size.
BoggleGrid::BoggleGrid(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("sgBoogle"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setMinimumSectionSize(1);
        h->setSectionResizeMode(QHeaderView::Fixed);
    }
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(27);
    f.setBold(true);
    setFont(f);
}

void BoggleGrid::setGrid(int columns, int rows, const QString& letters) {
    // The cell side comes from the bold 27-pixel font, so cells are square and scale with the
    // glyph width.
    int s = 2 * QFontMetrics(font()).horizontalAdvance(QLatin1Char('X'));
    setColumnCount(columns);
    setRowCount(rows);
    horizontalHeader()->setDefaultSectionSize(s);
    verticalHeader()->setDefaultSectionSize(s);
    for (int c = 0; c < columns; ++c) setColumnWidth(c, s);
    for (int r = 0; r < rows; ++r) setRowHeight(r, s);
    int frame = 2 * frameWidth();
    // The extra pixel per cell leaves room for the grid line. For example, with 4 columns, a cell
    // side of 40 and a frame width of 1, the width is 4 * 41 + 2 = 166.
    setFixedSize(columns * (s + 1) + frame, rows * (s + 1) + frame);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            int i = r * columns + c;
            // The letters fill row by row at index r * columns + c; a short string leaves the
            // remaining cells blank.
            auto* item = new QTableWidgetItem(i < letters.size() ? QString(letters[i]) : QStringLiteral(" "));
            item->setTextAlignment(Qt::AlignCenter);
            setItem(r, c, item);
        }
    }
    // A path from the previous grid may name cells that no longer hold the same letters, so it is
    // dropped.
    path_.clear();
    viewport()->update();
}

void BoggleGrid::setPath(std::vector<QPoint> cells, const QColor& colour) {
    path_ = std::move(cells);
    colour_ = colour;
    viewport()->update();
}

void BoggleGrid::paintEvent(QPaintEvent* event) {
    QTableWidget::paintEvent(event);
    // A single cell has no segment to draw, so only paths of two or more cells are painted.
    if (path_.size() < 2) return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour_, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Path points are (column, row), so y is passed as the row of the model index.
    auto centre = [this](QPoint cell) { return visualRect(model()->index(cell.y(), cell.x())).center(); };
    for (std::size_t i = 1; i < path_.size(); ++i) painter.drawLine(centre(path_[i - 1]), centre(path_[i]));
}

}  // namespace qor
