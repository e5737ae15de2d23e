#include "app_main.h"

#include <QLabel>
#include <QMainWindow>

namespace quillory::screen {

void runApp(QMainWindow& window, platform::Platform& /*platform*/) {
    window.setWindowTitle(QStringLiteral("Quillory"));
    window.setCentralWidget(new QLabel(QStringLiteral("PDFを読み込んでください"), &window));
}

}  // namespace quillory::screen
