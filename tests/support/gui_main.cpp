// Test entry for programs that need fonts and painting but no widgets.
#include <gtest/gtest.h>
#include <QGuiApplication>

int main(int argc, char** argv) {
    // Test discovery runs the program without the environment ctest gives the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
