/*
 * Builds the main window, sized and centred from the primary screen, and wires it to the
 * close-request filter for its whole lifetime. start then registers the services before the app is
 * set up inside it.
 */
#include "main_window.h"

#include "close_request_filter.h"
#include "services/service_registry.h"
#include "shell/main_window_setup.h"
#include "window_geometry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace quillory::host {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), closeRequests_(std::make_unique<CloseRequestFilter>(this)) {
    QCoreApplication::instance()->installNativeEventFilter(closeRequests_.get());
    setWindowTitle(QStringLiteral("Quillory"));
    setMinimumSize(mainWindowMinimumSize);
    resize(mainWindowSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        resize(initialWindowSize(screen->availableGeometry()));
        move(centredOrigin(frameGeometry().size(), screen->availableGeometry()));
    }
}

MainWindow::~MainWindow() {
    // This runs before the filter member is destroyed, so the application never calls a deleted
    // filter.
    QCoreApplication::instance()->removeNativeEventFilter(closeRequests_.get());
}

void MainWindow::start(platform::Platform& platform, const QString& preferencesPath) {
    registerServices(platform, linuxServices(this, preferencesPath));
    screen::setUpMainWindow(*this, platform);
}

}  // namespace quillory::host
