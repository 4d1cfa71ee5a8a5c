// Page layout and painting of a printed result list.
#include "print_list.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace qor {

std::vector<PlacedLine> layoutLines(const QStringList& lines, int m, int h, int g, int w, int pageWidth,
                                    int pageHeight) {
    std::vector<PlacedLine> placed;
    // The first line starts two line heights below the margin, which leaves room for the heading
    // that printList draws at the top of page 0; later pages start at the margin and have no
    // heading.
    int page = 0, x = m, y = m + 2 * h;
    for (const QString& line : lines) {
        // A new page starts when the next line would cross the bottom edge. The `y > m` test keeps
        // a line at the top of a page on that page even when it does not fit, so no page is left
        // empty.
        if (y + h > pageHeight && y > m) {
            ++page;
            x = m;
            y = m;
        }
        placed.push_back({page, QPoint(x, y), line});
        // The next column is used only while one more column would still fit. Example: m = 10, g =
        // 20, w = 100 and pageWidth 400 give columns at x = 10, 130 and 250; from 250, 250 + 240 >
        // 400, so the next line wraps to a new row.
        if (x + 2 * (g + w) > pageWidth) {
            x = m;
            y += h;
        } else {
            x += g + w;
        }
    }
    return placed;
}

void printList(QPrinter& printer, const QFont& font, const QString& heading, const QStringList& lines) {
    QPainter painter;
    if (!painter.begin(&printer)) return;
    painter.setFont(font);
    QFontMetrics fm(font, &printer);
    int m = fm.horizontalAdvance(QLatin1Char('W'));
    int h = fm.height();
    int g = fm.horizontalAdvance(QStringLiteral("XX"));
    int w = 0;
    for (const QString& line : lines) w = std::max(w, fm.horizontalAdvance(line));
    // The paint rectangle is taken in the printer's resolution, the same units as the font metrics
    // built on the printer.
    QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    painter.drawText(QPoint(m, m + fm.ascent()), heading);
    int current = 0;
    for (const PlacedLine& p : layoutLines(lines, m, h, g, w, page.width(), page.height())) {
        // Pages from layoutLines only increase, so calling newPage until the counts match starts
        // each page once, in order.
        while (current < p.page) {
            printer.newPage();
            ++current;
        }
        // Placed positions are line tops; adding the ascent gives the baseline that drawText
        // expects.
        painter.drawText(QPoint(p.at.x(), p.at.y() + fm.ascent()), p.text);
    }
    painter.end();
}

}  // namespace qor
