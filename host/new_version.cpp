// Version page, version comparison, the maker's pages and the window that
// leads to them.
#include "new_version.h"

#include <QDesktopServices>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QVBoxLayout>

#include "qor_version.h"
#include "qt_names.h"

namespace qor {

namespace {

// A version page is a few lines; anything longer is not read further.
constexpr qint64 kMaxPage = 1 << 20;
// Longest version text kept: extractVersion cuts the trimmed text found between the brackets to
// this many characters.
constexpr int kMaxVersionText = 40;

// Pairs each WebPage with its address. webAddress finds a page by searching kPages in order.
struct PageDef {
    WebPage page;
    const char* address;
};

constexpr PageDef kPages[] = {
    {WebPage::version, "https://www.vendrasolumix.fr/verbolune/version.html"},
    {WebPage::dictionnaires, "https://www.vendrasolumix.fr/verbolune/dictionnaires.html"},
    {WebPage::sondage, "https://www.vendrasolumix.fr/verbolune/sondage.html"},
    {WebPage::contact, "https://www.vendrasolumix.fr/contact.html"},
    {WebPage::telechargement, "https://www.vendrasolumix.fr/verbolune/telechargement.html"},
    {WebPage::accueil, "https://www.vendrasolumix.fr/verbolune/"},
    {WebPage::nouvelles, "https://www.vendrasolumix.fr/verbolune/nouvelles.html"},
};

}  // namespace

// The environment variable is honoured only for WebPage::version. Every other page comes from
// kPages, and a value with no entry there gives an empty QUrl.
QUrl webAddress(WebPage page) {
    // The version page can be named from outside, for a local copy or a test.
    if (page == WebPage::version && qEnvironmentVariableIsSet("QOR_URL_VERSION"))
        return QUrl(qEnvironmentVariable("QOR_URL_VERSION"));
    for (const PageDef& d : kPages)
        if (d.page == page) return QUrl(QString::fromLatin1(d.address));
    return {};
}

bool openWebPage(const QUrl& url) {
    // Only http and https reach QDesktopServices. A file or mail address returns false without
    // opening anything.
    if (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")) return false;
    return QDesktopServices::openUrl(url);
}

QString ownVersionText() { return QStringLiteral("QOR ") + QString::fromLatin1(kQorVersion); }

QString accessErrorText() { return u("Erreur d'accès"); }

QString extractVersion(const QByteArray& document) {
    // An empty document gives an empty text, which announcesNewVersion treats as no announcement.
    // A missing marker or closing bracket gives accessErrorText instead.
    if (document.isEmpty()) return {};
    static const QByteArray kMarker = "qorVersion=[";
    qsizetype start = document.indexOf(kMarker);
    if (start < 0) return accessErrorText();
    start += kMarker.size();
    qsizetype end = document.indexOf(']', start);
    if (end < 0) return accessErrorText();
    QString text = QString::fromUtf8(document.mid(start, end - start)).trimmed();
    return text.left(kMaxVersionText);
}

bool versionDiffers(const QString& remote, const QString& own) {
    int dots = 0;
    for (qsizetype i = 0; i < std::min(remote.size(), own.size()); ++i) {
        if (remote[i] != own[i]) return true;
        if (remote[i] == QLatin1Char('.') && ++dots == 3) break;
    }
    return false;
}

// A page without the marker (a portal, an error page) says nothing about
// versions: it announces none.
bool announcesNewVersion(const QString& remote, const QString& own) {
    return !remote.isEmpty() && remote != accessErrorText() && versionDiffers(remote, own);
}

VersionCheck::VersionCheck(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {}

// reply_ is a QPointer, so it also reads null once the reply object has been deleted.
bool VersionCheck::running() const { return reply_ != nullptr; }

void VersionCheck::start(const QUrl& url) {
    // A call made while a request is pending is ignored, so each request ends in one finished
    // signal.
    if (reply_ != nullptr) return;
    QNetworkRequest request(url);
    // After 15000 ms without data the reply ends with an error, which done reports as an empty
    // text.
    request.setTransferTimeout(15000);
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::finished, this, &VersionCheck::done);
}

void VersionCheck::done() {
    // reply_ is cleared before the signal, so a slot connected to finished may call start again.
    // deleteLater keeps the reply readable for the rest of this method.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    if (reply == nullptr) return;
    reply->deleteLater();
    QString text;
    // At most kMaxPage bytes are read. Any network error leaves the text empty.
    if (reply->error() == QNetworkReply::NoError) text = extractVersion(reply->read(kMaxPage));
    emit finished(text);
}

NouvelleVersion::NouvelleVersion(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FNouvelleVersion"));
    setWindowTitle(u("Verbolune sur Internet"));
    auto* lay = new QVBoxLayout(this);
    auto* intro = new QLabel(u("Les pages de Vendrasolumix consacrées à Verbolune :"));
    intro->setWordWrap(true);
    lay->addWidget(intro);
    struct ButtonDef {
        const char* name;
        const char* text;
        WebPage page;
    };
    static constexpr ButtonDef kButtons[] = {
        {"bSondage", "Donner votre avis sur QOR (sondage)...", WebPage::sondage},
        {"bContact", "Nous contacter (formulaire de contact)...", WebPage::contact},
        {"bTelecharger", "télécharger la nouvelle version de QOR...", WebPage::telechargement},
        {"bAccueil", "Page d'accueil de QOR...", WebPage::accueil},
        {"bTwitter", "Les nouvelles de QOR en messages courts...", WebPage::nouvelles},
    };
    for (const ButtonDef& def : kButtons) {
        auto* b = new QPushButton(u(def.text));
        b->setObjectName(QString::fromLatin1(def.name));
        // Only the close button is default, so Enter closes the window instead of opening a page.
        b->setAutoDefault(false);
        // The tooltip shows the address the button opens.
        b->setToolTip(webAddress(def.page).toString());
        // The page is captured by value and its address is looked up again at each click.
        // openWebPage refuses it unless it is http or https.
        connect(b, &QPushButton::clicked, this, [page = def.page] { openWebPage(webAddress(page)); });
        lay->addWidget(b);
    }
    auto* close = new QPushButton(u("Fermer"));
    close->setObjectName(QStringLiteral("bFermer"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(close);
}

}  // namespace qor
