/*
 * Prepares the main window: installs Qt's Japanese translations, applies the app palette to the
 * whole application, sets the title, and makes a new root, backed by a POSIX file system, the
 * window's central widget.
 */
#include "main_window_setup.h"

#include "app_root.h"
#include "filing/posix_file_system.h"
#include "platform/log.h"
#include "ui/app_palette.h"
#include "ui/qt_translations.h"

#include <QApplication>
#include <QMainWindow>

namespace quillory::screen {

void setUpMainWindow(QMainWindow& window, platform::Platform& platform) {
    // Missing translations are only logged; setup carries on.
    if (!ui::installQtTranslations(*QCoreApplication::instance())) {
        platform::logLine(QStringLiteral("Qtの日本語翻訳が見つかりません"));
    }
    QApplication::setPalette(ui::applicationPalette());
    window.setWindowTitle(QString::fromLatin1(AppRoot::kTitle));
    // With the window as parent, the window owns the root and deletes it.
    window.setCentralWidget(
        new AppRoot(platform, std::make_shared<filing::PosixFileSystem>(), &window));
}

}  // namespace quillory::screen
