// The about box FApropos: memory, processors, the versions of the program and
// of the engine, the latest version on the maker's page, the credits, and
// four hidden gestures (a pair of letter keys held while clicking).
#pragma once

#include <QDialog>
#include <QSet>
#include <QStringList>
#include <cstdint>

#include "zav_api.h"

class QLabel;
class QPushButton;

namespace qor {

class VersionCheck;

class Apropos : public QDialog {
    Q_OBJECT
public:
    // The key pairs of the gestures.
    struct KeyPair {
        Qt::Key first, second;
    };
    static constexpr KeyPair kSplashKeys{Qt::Key_I, Qt::Key_N};    // on "Inspiration : "
    static constexpr KeyPair kImageKeys{Qt::Key_T, Qt::Key_R};     // on "Transpiration :"
    static constexpr KeyPair kCaptionsKeys{Qt::Key_L, Qt::Key_C};  // on the picture
    static constexpr KeyPair kCapacityKeys{Qt::Key_M, Qt::Key_X};  // on the picture
    static constexpr std::uint32_t kLargeCapacity = 1000000;

    // `engine` may be null (no version text then).
    Apropos(ZAV_API* engine, std::uint32_t capacity, QWidget* parent = nullptr);
    ~Apropos() override;

    // The result capacity to send when the box closes.
    std::uint32_t capacity() const { return capacity_; }
    // Asks the maker's page for the latest version.
    void queryVersion();

signals:
    // The captions gesture: every caption of every window, one per line.
    void captionsListed(const QStringList& captions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildVersions(ZAV_API* engine);
    QWidget* buildCredits();
    void clicked(QObject* target);
    bool held(KeyPair pair) const;
    void versionReceived(const QString& text);

    std::uint32_t capacity_;
    QSet<int> keys_;
    QLabel *lTitre = nullptr, *lInspiration = nullptr, *lTranspiration = nullptr, *imgQOR = nullptr;
    QLabel *lVersionQOR = nullptr, *lVersionZAV = nullptr, *lMemory = nullptr, *lcoeurs = nullptr;
    QPushButton* bQueryVersion = nullptr;
    VersionCheck* check_ = nullptr;
};

// Every caption of every window: labels, menu items, group boxes, buttons
// (radio, check, push, tool) and tab pages, as "window.name : caption".
QStringList allCaptions();
// "16 012 MB Total,  8 100 MB Libre." from the system's memory figures.
QString memoryText();

}  // namespace qor
