// quillory-test-write-pdf OUT.pdf TEXT: writes a one-page receipt PDF whose page shows TEXT
// ("\n" separates lines), for tests that drive the real program.
#include "pdf_fixtures.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: quillory-test-write-pdf OUT.pdf TEXT\n", stderr);
        return 2;
    }
    try {
        quillory::test::writeTextPdf(
            arguments.at(1),
            {QString(arguments.at(2)).replace(QStringLiteral("\\n"), QStringLiteral("\n"))});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillory-test-write-pdf: %s\n", error.what());
        return 1;
    }
    return 0;
}
