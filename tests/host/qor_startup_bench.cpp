// Start-up time of the desktop program against its parts: `qor_startup_bench
// vide` shows an empty Qt window and ends once it is on screen; `qor_startup_bench
// qor` starts the main window on the default dictionary and ends once the window
// is usable. Timed from outside (scripts or hyperfine) beside `zav dico info`.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstring>

#include "fqor.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bool full = argc > 1 && std::strcmp(argv[1], "qor") == 0;
    if (!full) {
        QMainWindow window;
        window.resize(1340, 760);
        window.show();
        QTimer::singleShot(0, &app, &QApplication::quit);
        return app.exec();
    }
    qor::FQOR window;
    window.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (window.started()) app.quit();
    });
    poll.start(1);
    return app.exec();
}
