// The host program: QApplication, the one window, the Linux services, then the app.
#include "screen/app_main.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1400, 900);
    window.setMinimumSize(1000, 700);
    quillory::platform::Platform platform;
    quillory::screen::runApp(window, platform);
    window.show();
    return QApplication::exec();
}
