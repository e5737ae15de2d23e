#include "app_main.h"

#include "filing/posix_file_system.h"
#include "my_app.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>

namespace quillory::screen {

void runApp(QMainWindow& window, platform::Platform& platform) {
    // The toolkit's own labels stay in English (United States); the app's texts are Japanese.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication::setPalette(applicationPalette());
    window.setWindowTitle(QString::fromLatin1(MyApp::kTitle));
    window.setCentralWidget(
        new MyApp(platform, std::make_shared<filing::PosixFileSystem>(), &window));
}

}  // namespace quillory::screen
