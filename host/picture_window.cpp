// The splash and image windows and their pictures, drawn from the program's
// icon so that nothing but the program itself is shipped.
#include "picture_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "qor_version.h"

namespace qor {

namespace {

// A crescent moon over a letter tile: the program's emblem, painted.
void drawIcon(QPainter& p, const QRect& where) {
    // The painter state is saved and restored so that the pen, brush and font set here do not leak
    // into the drawing the caller continues afterwards.
    p.save();
    p.setPen(Qt::NoPen);
    QPainterPath moon, bite;
    // The moon fills the top-left three quarters of `where`, and the bite is an ellipse shifted
    // right and up. For the splash's 160 x 160 rectangle at (24, 40), the moon is 120 x 120 at
    // (24, 40) and the bite 108 x 120 at (56, 27), leaving a crescent.
    moon.addEllipse(where.adjusted(0, 0, -where.width() / 4, -where.height() / 4));
    bite.addEllipse(where.adjusted(where.width() / 5, -where.height() / 12, -where.width() / 8, -where.height() / 3));
    p.fillPath(moon.subtracted(bite), QColor(235, 190, 60));
    // The tile starts at the centre and is half the size, so it covers the bottom-right quarter
    // and overlaps the moon's lower edge.
    QRect tile(where.center().x(), where.center().y(), where.width() / 2, where.height() / 2);
    p.setBrush(QColor(245, 232, 200));
    p.setPen(QPen(QColor(120, 90, 40), 2));
    p.drawRoundedRect(tile, 8, 8);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(tile.height() * 2 / 3);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(60, 40, 20));
    p.drawText(tile, Qt::AlignCenter, QStringLiteral("V"));
    p.restore();
}

QPixmap framed(QSize size, const QColor& top, const QColor& bottom) {
    // The pixmap starts with undefined contents; the gradient fill over its whole rectangle paints
    // every pixel.
    QPixmap pix(size);
    QPainter p(&pix);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(pix.rect(), g);
    p.setPen(QPen(QColor(40, 40, 70), 3));
    // The 3-pixel border is drawn on a rectangle inset by one pixel, so the thick pen stays inside
    // the pixmap.
    p.drawRect(pix.rect().adjusted(1, 1, -2, -2));
    return pix;
}

}  // namespace

QPixmap splashPicture() {
    QPixmap pix = framed(QSize(460, 260), QColor(250, 246, 230), QColor(214, 200, 160));
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    drawIcon(p, QRect(24, 40, 160, 160));
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(42);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(60, 40, 110));
    p.drawText(QRect(190, 60, 260, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Verbolune"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(15);
    p.setFont(small);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRect(192, 120, 260, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QString::fromUtf8("Aide aux jeux de lettres\nQOR %1").arg(QString::fromLatin1(kQorVersion)));
    return pix;
}

QPixmap imagePicture() {
    QPixmap pix = framed(QSize(360, 220), QColor(225, 235, 250), QColor(150, 175, 215));
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QFont big(QStringLiteral("DejaVu Sans Mono"));
    big.setPixelSize(64);
    big.setBold(true);
    p.setFont(big);
    p.setPen(QColor(20, 50, 120));
    p.drawText(QRect(0, 30, 360, 100), Qt::AlignCenter, QStringLiteral("C++"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(16);
    p.setFont(small);
    p.drawText(QRect(0, 130, 360, 60), Qt::AlignCenter, QString::fromUtf8("écrit en C++20, avec Qt 6"));
    return pix;
}

QPixmap emblemPicture(int size) {
    QPixmap pix(size, size);
    // The background is filled first because a new pixmap is undefined. The icon is inset by size
    // / 16 and spans 7/8 of the size, so it is centred: size 64 gives offset 4 and width 56.
    pix.fill(QColor(240, 232, 205));
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    drawIcon(p, QRect(size / 16, size / 16, size * 7 / 8, size * 7 / 8));
    return pix;
}

PictureWindow::PictureWindow(const QString& name, const QPixmap& picture, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(name);
    // Both factories create windows with new; this attribute deletes the window once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("imgImage"));
    label->setPixmap(picture);
    lay->addWidget(label);
    // With zero margins and a size fixed to the picture, the label fills the window exactly.
    setFixedSize(picture.size());
}

void PictureWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The timer starts on every show; with `this` as its context, it is dropped if the window is
    // destroyed before it fires.
    QTimer::singleShot(kLifetimeMs, this, &QDialog::accept);
}

void PictureWindow::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    // Any mouse press closes the window before the timer does.
    accept();
}

PictureWindow* makeSplash(QWidget* mainWindow) {
    auto* w = new PictureWindow(QStringLiteral("FSplash"), splashPicture(), mainWindow);
    // The splash is shown without taking the focus from the main window.
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    if (mainWindow != nullptr) {
        QRect frame = mainWindow->frameGeometry();
        // The splash is centred on the main window's frame; with no main window it keeps its
        // default position.
        w->move(frame.center() - QPoint(w->width() / 2, w->height() / 2));
    }
    return w;
}

PictureWindow* makeImageWindow(QWidget* parent) {
    auto* w = new PictureWindow(QStringLiteral("FCplusplus"), imagePicture(), parent);
    // primaryScreen can return null, and the window is then left where Qt places it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
    return w;
}

}  // namespace qor
