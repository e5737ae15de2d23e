#include "main_window.h"

#include "screen/app_main.h"
#include "services/service_registry.h"
#include "window_geometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillory::host {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Quillory"));
    setMinimumSize(mainWindowMinimumSize);
    resize(mainWindowSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        resize(initialWindowSize(screen->availableGeometry()));
        move(centredOrigin(frameGeometry().size(), screen->availableGeometry()));
    }
}

void MainWindow::start(platform::Platform& platform, const QString& preferencesPath) {
    registerServices(platform, linuxServices(this, preferencesPath));
    screen::runApp(*this, platform);
}

}  // namespace quillory::host
