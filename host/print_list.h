// Printing a result list: the heading on the first page, then the lines in
// columns as wide as the widest line, row after row, on as many pages as needed.
#pragma once

#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <vector>

class QPrinter;

namespace qor {

struct PlacedLine {
    int page;
    QPoint at;  // baseline-free top-left position
    QString text;
};

// Where each line goes on pages of `pageWidth` x `pageHeight`, with margin
// m = width of "W", line height h = height of "W", gap g = width of "XX" and
// column width w = widest line (all in the printer's units).
std::vector<PlacedLine> layoutLines(const QStringList& lines, int m, int h, int g, int w, int pageWidth,
                                    int pageHeight);

void printList(QPrinter& printer, const QFont& font, const QString& heading, const QStringList& lines);

}  // namespace qor
