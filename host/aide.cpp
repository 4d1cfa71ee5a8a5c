// Help keywords, their pages, and the help window.
#include "aide.h"

#include <QPointer>
#include <QTextBrowser>

namespace qor {

namespace {

struct HelpEntry {
    const char* keyword;
    const char* page;  // page#anchor under qrc:/aide/
};

// Lookup walks this table in order and compares keywords case-insensitively. A page may carry an
// #anchor that the browser scrolls to.
constexpr HelpEntry kHelp[] = {
    {"_Introduction", "index.html"},
    {"_OngletInclus", "inclus.html"},
    {"_OngletMasque", "masque.html"},
    {"_OngletContient", "contient.html"},
    {"_OngletNeContientPas", "contientpas.html"},
    {"_OngletExpert", "expert.html"},
    {"_OngletAnagramme", "anagramme.html"},
    {"_OngletEscalettre", "escalettre.html"},
    {"_OngletDoublets", "doublets.html"},
    {"_OngletPalindrome", "palindrome.html"},
    {"_OngletLexique", "lexique.html"},
    {"_OngletPuzzle", "puzzle.html"},
    {"_OngletBoogle", "boggle.html"},
    {"_OngletZAV", "zav.html"},
    {"_Chargement de dictionnaire", "dictionnaires.html"},
    {"_Valeur des lettres", "index.html#valeurs"},
    {"_Symboles phonétiques", "dictionnaires.html#phonetique"},
    {"_Dictionnaires", "outils.html"},
};

// Tags 0 to 12 in tag order.
constexpr const char* kTagKeywords[] = {
    "_OngletInclus",  "_OngletMasque",     "_OngletContient",  "_OngletDoublets", "_OngletNeContientPas",
    "_OngletExpert",  "_OngletEscalettre", "_OngletAnagramme", "_OngletZAV",      "_OngletPalindrome",
    "_OngletLexique", "_OngletPuzzle",     "_OngletBoogle",
};

// A QPointer turns null once the window is deleted, which happens when the user closes it
// (WA_DeleteOnClose). The next showHelp then builds a new window.
QPointer<QTextBrowser> helpWindow;

}  // namespace

// The keyword is trimmed before matching, so " _ongletmasque " finds masque.html. Any keyword not
// in the table opens the index page.
QUrl helpPage(const QString& keyword) {
    QString key = keyword.trimmed();
    for (const HelpEntry& e : kHelp)
        if (key.compare(QString::fromUtf8(e.keyword), Qt::CaseInsensitive) == 0)
            return QUrl(QStringLiteral("qrc:/aide/") + QString::fromLatin1(e.page));
    return QUrl(QStringLiteral("qrc:/aide/index.html"));
}

QString helpKeywordForTag(int tag) {
    // The accepted range 0..12 matches the 13 entries of kTagKeywords.
    if (tag < 0 || tag > 12) return QStringLiteral("_Introduction");
    return QString::fromLatin1(kTagKeywords[tag]);
}

// The parent is used only when the window is created; later calls reuse that window and only
// change its page. The Qt::Window flag makes the window a separate top-level window even though it
// has a parent.
void showHelp(QWidget* parent, const QString& keyword) {
    if (helpWindow == nullptr) {
        helpWindow = new QTextBrowser(parent);
        helpWindow->setWindowFlag(Qt::Window);
        helpWindow->setObjectName(QStringLiteral("FAide"));
        helpWindow->setWindowTitle(QStringLiteral("Aide de Verbolune"));
        helpWindow->setAttribute(Qt::WA_DeleteOnClose);
        helpWindow->setOpenExternalLinks(false);
        helpWindow->resize(640, 560);
    }
    helpWindow->setSource(helpPage(keyword));
    helpWindow->show();
    helpWindow->raise();
}

}  // namespace qor
