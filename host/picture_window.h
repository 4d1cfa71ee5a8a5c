// Borderless windows that show one picture and close themselves after two
// seconds or when clicked: the splash window FSplash (on top, centred on the
// main window) and the image window FCplusplus (centred on the screen).
#pragma once

#include <QDialog>
#include <QPixmap>

namespace qor {

class PictureWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLifetimeMs = 2000;

    PictureWindow(const QString& name, const QPixmap& picture, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The splash picture: the program's icon, its name and version.
QPixmap splashPicture();
// The program's emblem alone, square.
QPixmap emblemPicture(int size);
// The picture of the image window.
QPixmap imagePicture();

// Created on demand; the caller shows them (show() or exec()).
PictureWindow* makeSplash(QWidget* mainWindow);
PictureWindow* makeImageWindow(QWidget* parent);

}  // namespace qor
