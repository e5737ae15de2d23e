// The host program: QApplication, the one window, the Linux services, then the app.
#include "main_window.h"
#include "services/preferences.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillory"));
    QApplication::setOrganizationName(QStringLiteral("quillory"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillory"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillory.svg")));
    QApplication::setQuitOnLastWindowClosed(true);

    // Declared before the window: the services outlive everything the app put into it.
    quillory::platform::Platform platform;
    quillory::host::MainWindow window;
    window.start(platform, quillory::host::Preferences::defaultPath());
    window.show();
    return QApplication::exec();
}
