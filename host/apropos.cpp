// The about box: system figures, versions, credits, the latest version and
// the hidden gestures, recognised by an application-wide key watch while the
// box is open.
#include "apropos.h"

#include <sys/sysinfo.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include "message_boxes.h"
#include "new_version.h"
#include "picture_window.h"
#include "qt_names.h"
#include "text_codec.h"

namespace qor {

namespace {

// Giving the label an object name lets collect list its caption under that name.
QLabel* label(const QString& text, const char* name) {
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Megabytes of total and available memory; /proc/meminfo's "MemAvailable"
// is what a new program can take without pushing others out.
std::pair<qint64, qint64> memoryMegabytes() {
    // sysinfo counts memory in units of mem_unit bytes. For example, totalram 4,000,000 with
    // mem_unit 4096 gives 15,625 MB. If sysinfo fails, total stays 0.
    struct sysinfo info {};
    qint64 total = 0, available = -1;
    if (sysinfo(&info) == 0) {
        total = qint64(info.totalram) * info.mem_unit / (1024 * 1024);
        available = qint64(info.freeram) * info.mem_unit / (1024 * 1024);
    }
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    // meminfo reports values in kB. mid(13) skips the 13 characters of "MemAvailable:", so
    // "MemAvailable:   8192000 kB" gives 8000 MB. When neither source works, available stays -1
    // and is returned as 0.
    if (meminfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : meminfo.readAll().split('\n'))
            if (line.startsWith("MemAvailable:"))
                available = line.mid(13).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return {total, std::max<qint64>(available, 0)};
}

// The engine supplies two texts, and the second may be null. A null engine or a missing first text
// gives an empty version. The result is capped at 99 characters.
QString engineVersion(ZAV_API* engine) {
    const char* const* texts = engine != nullptr ? engine->GetZAVVersion() : nullptr;
    if (texts == nullptr || texts[0] == nullptr) return {};
    QString second = texts[1] != nullptr ? fromEngine(texts[1]) : QString();
    return u("ZAV %1 avec %2").arg(fromEngine(texts[0]), second).left(99);
}

// Each caption becomes a line of the form "window.object : caption". Blank captions and labels
// showing a picture are skipped. A tab is listed under the name of its page widget together with
// the tab's text.
void collect(QWidget* window, QStringList& out) {
    QString prefix = window->objectName() + QLatin1Char('.');
    auto add = [&](const QObject* o, const QString& caption) {
        if (!caption.trimmed().isEmpty()) out << prefix + o->objectName() + u(" : ") + caption;
    };
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->pixmap().isNull()) add(l, l->text());
    for (QGroupBox* g : window->findChildren<QGroupBox*>()) add(g, g->title());
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) add(b, b->text());
    for (QTabWidget* t : window->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) add(t->widget(i), t->tabText(i));
    for (QMenu* m : window->findChildren<QMenu*>()) {
        add(m, m->title());
        for (QAction* a : m->actions())
            if (!a->isSeparator()) add(a, a->text());
    }
}

}  // namespace

// Only named top-level windows are listed. Menus are also top-level widgets in Qt, so they are
// skipped here; collect lists the menus that belong to a window.
QStringList allCaptions() {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->objectName().isEmpty() && qobject_cast<QMenu*>(w) == nullptr) collect(w, out);
    return out;
}

// The locale groups the digits of both figures.
QString memoryText() {
    auto [total, available] = memoryMegabytes();
    QLocale locale;
    return locale.toString(total) + u(" MB Total,  ") + locale.toString(available) + u(" MB Libre.");
}

Apropos::Apropos(ZAV_API* engine, std::uint32_t capacity, QWidget* parent) : QDialog(parent), capacity_(capacity) {
    setObjectName(QStringLiteral("FApropos"));
    setWindowTitle(u("A propos de QOR"));
    auto* lay = new QGridLayout(this);
    imgQOR = label(QString(), "imgQOR");
    imgQOR->setPixmap(emblemPicture(128));
    lay->addWidget(imgQOR, 0, 0, 2, 1, Qt::AlignTop);
    lTitre = label(u("Verbolune"), "lTitre");
    QFont big = lTitre->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    lTitre->setFont(big);
    auto* head = new QVBoxLayout;
    head->addWidget(lTitre);
    head->addWidget(label(u("Aide aux jeux de lettres, par Vendrasolumix"), "lAuteur"));
    lay->addLayout(head, 0, 1);
    lay->addWidget(buildVersions(engine), 1, 1);
    lay->addWidget(buildCredits(), 2, 0, 1, 2);
    auto* ok = new QPushButton(u("OK"));
    ok->setObjectName(QStringLiteral("bOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(ok, 3, 1, Qt::AlignRight);
    // Keys and clicks are watched application-wide: a key held down belongs
    // to whichever widget had the focus.
    qApp->installEventFilter(this);
}

// Removes the application-wide filter that the constructor installed, so the filter stops once the
// box is gone.
Apropos::~Apropos() { qApp->removeEventFilter(this); }

QWidget* Apropos::buildVersions(ZAV_API* engine) {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    lVersionQOR = label(ownVersionText(), "lVersionQOR");
    lVersionZAV = label(engineVersion(engine), "lVersionZAV");
    lMemory = label(memoryText(), "lMemory");
    // idealThreadCount can return -1 when the count is unknown; the box then shows 1.
    lcoeurs = label(QString::number(std::max(1, QThread::idealThreadCount())), "lcoeurs");
    grid->addWidget(new QLabel(u("Programme :")), 0, 0);
    grid->addWidget(lVersionQOR, 0, 1);
    grid->addWidget(new QLabel(u("Moteur :")), 1, 0);
    grid->addWidget(lVersionZAV, 1, 1);
    grid->addWidget(new QLabel(u("Mémoire :")), 2, 0);
    grid->addWidget(lMemory, 2, 1);
    grid->addWidget(new QLabel(u("Processeurs :")), 3, 0);
    grid->addWidget(lcoeurs, 3, 1);
    bQueryVersion = new QPushButton(u("Quelle est la dernière version?"));
    bQueryVersion->setObjectName(QStringLiteral("bQueryVersion"));
    bQueryVersion->setAutoDefault(false);
    connect(bQueryVersion, &QPushButton::clicked, this, &Apropos::queryVersion);
    grid->addWidget(bQueryVersion, 4, 0, 1, 2);
    return box;
}

QWidget* Apropos::buildCredits() {
    auto* box = new QGroupBox(u("Au générique"));
    box->setObjectName(QStringLiteral("gbGenerique"));
    auto* grid = new QGridLayout(box);
    lInspiration = label(u("Inspiration : "), "lInspiration");
    lTranspiration = label(u("Transpiration :"), "lTranspiration");
    struct Credit {
        QLabel* caption;
        const char* name;
    };
    for (auto [caption, name] : {Credit{lInspiration, "les joueurs de Scrabble duplicate du club"},
                                 Credit{lTranspiration, "l'équipe de Vendrasolumix"},
                                 Credit{label(u("Collaboration : "), "lCollaboration"), "les testeurs de Verbolune"}}) {
        // Each credit is added to the grid's next row.
        int row = grid->rowCount();
        grid->addWidget(caption, row, 0);
        grid->addWidget(new QLabel(u(name)), row, 1);
    }
    grid->setColumnStretch(1, 1);
    return box;
}

// A gesture counts only while both keys of the pair are pressed at the same moment.
bool Apropos::held(KeyPair pair) const { return keys_.contains(pair.first) && keys_.contains(pair.second); }

// Pressed keys are tracked in keys_, and auto-repeats are ignored. The filter never consumes an
// event, so watched widgets still receive every key and click.
bool Apropos::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat()) {
                if (event->type() == QEvent::KeyPress)
                    keys_.insert(key->key());
                else
                    keys_.remove(key->key());
            }
            break;
        }
        case QEvent::ApplicationDeactivate:
            keys_.clear();  // keys released elsewhere never come back here
            break;
        case QEvent::MouseButtonPress:
            if (watched == lInspiration || watched == lTranspiration || watched == imgQOR) clicked(watched);
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

// On imgQOR, the captions gesture is tested before the capacity gesture, so holding both key pairs
// lists the captions. The splash gesture clears keys_ first, so the same keys must be pressed
// again to repeat it.
void Apropos::clicked(QObject* target) {
    if (target == lInspiration && held(kSplashKeys)) {
        keys_.clear();
        makeSplash(window())->exec();
    } else if (target == lTranspiration && held(kImageKeys)) {
        makeImageWindow(this)->show();
    } else if (target == imgQOR && held(kCaptionsKeys)) {
        emit captionsListed(allCaptions());
    } else if (target == imgQOR && held(kCapacityKeys)) {
        // The raised capacity is kept in capacity_ and shown in place of the title.
        capacity_ = kLargeCapacity;
        lTitre->setText(u("Taille de sélection %1").arg(capacity_));
    }
}

// VersionCheck is created on the first request and reused afterwards. The button stays disabled
// until versionReceived runs, so requests never overlap.
void Apropos::queryVersion() {
    if (check_ == nullptr) {
        check_ = new VersionCheck(this);
        connect(check_, &VersionCheck::finished, this, &Apropos::versionReceived);
    }
    bQueryVersion->setEnabled(false);
    check_->start();
}

// An empty text means the query failed.
void Apropos::versionReceived(const QString& text) {
    bQueryVersion->setEnabled(true);
    if (text.isEmpty()) {
        showMessage(this, Msg::echecConnexion);
        return;
    }
    bQueryVersion->setText(u("Dernière version = ") + text);
    // No notice appears for the access error text, or when the program's own version text begins
    // with the received one. For example, own "2.1.0 (64 bits)" and received "2.1.0" match. A
    // received text longer than the own text never matches.
    if (text == accessErrorText() || text == lVersionQOR->text().left(text.size())) return;
    QMessageBox box(QMessageBox::Information, bQueryVersion->text(), messageText(Msg::versionAncienne), QMessageBox::Ok,
                    this);
    box.setObjectName(messageName(Msg::versionAncienne));
    box.exec();
}

}  // namespace qor
