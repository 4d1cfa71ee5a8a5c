// The help window FAide: French HTML pages shipped in the program, opened at
// a keyword through one table; an unknown keyword opens the index.
#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace qor {

// The page and anchor of a help keyword ("_OngletInclus", ...).
QUrl helpPage(const QString& keyword);
// The keyword of a search tab's help, "_Introduction" for an unknown tag.
QString helpKeywordForTag(int tag);
// Shows the help window (one per program) at the keyword's page.
void showHelp(QWidget* parent, const QString& keyword);

}  // namespace qor
