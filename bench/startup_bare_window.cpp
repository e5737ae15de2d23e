// The reference for the start-up benchmark: the least a Qt Widgets program does to show a
// 1400 × 900 main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(1400, 900);
    window.show();
    return QApplication::exec();
}
