// The maker's web pages: the version check (the version text read from the
// maker's version page and compared with the program's own), the window
// FNouvelleVersion with its buttons to the maker's pages, and opening a page
// (web addresses only).
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace qor {

// The maker's pages.
enum class WebPage { version, dictionnaires, sondage, contact, telechargement, accueil, nouvelles };
QUrl webAddress(WebPage page);
// Opens an http or https address in the web browser; any other is refused.
bool openWebPage(const QUrl& url);

// The program's own version text, "QOR 5.7.2.34".
QString ownVersionText();
// The text the access error stands for.
QString accessErrorText();
// The version text of a loaded page: what lies between the first
// "qorVersion=[" and the next "]"; the access error text when either is
// missing; empty for an empty document.
QString extractVersion(const QByteArray& document);
// True when `remote` differs from `own` in a character before the end of
// the shorter text or the third '.' met among equal characters.
bool versionDiffers(const QString& remote, const QString& own);
// True when the page announces another version: a version text (neither
// empty nor the access error) that differs from the program's.
bool announcesNewVersion(const QString& remote, const QString& own);

// Loads the version page once and reports its version text (empty when the
// page could not be obtained).
class VersionCheck : public QObject {
    Q_OBJECT
public:
    explicit VersionCheck(QObject* parent = nullptr);
    void start(const QUrl& url = webAddress(WebPage::version));
    bool running() const;

signals:
    void finished(const QString& versionText);

private:
    void done();

    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
};

class NouvelleVersion : public QDialog {
    Q_OBJECT
public:
    explicit NouvelleVersion(QWidget* parent = nullptr);
};

}  // namespace qor
