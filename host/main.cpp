// The host program: QApplication, the one window, the Linux services, then the app.
#include "main_window.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "services/preferences.h"

#include <QApplication>
#include <QIcon>
#include <exception>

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
    try {
        window.start(platform, quillory::host::Preferences::defaultPath());
    } catch (const std::exception& error) {
        // The app never runs with a service missing: it would be a null dereferenced later.
        quillory::platform::logLine(QStringLiteral("起動できません: ") +
                                    quillory::platform::errorText(error));
        return 1;
    }
    window.show();
    return QApplication::exec();
}
