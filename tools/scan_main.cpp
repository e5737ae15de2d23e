// quillory-scan [--text] FILE...: reads each file as the app's intake does and prints one
// JSON record per file and line, in argument order.
#include "scan_input.h"
#include "scan_json.h"

#include <QCoreApplication>
#include <QFile>
#include <QPdfDocument>
#include <cstdio>

namespace {

constexpr char kUsage[] = "usage: quillory-scan [--text] FILE...\n";

QByteArray readStandardInput() {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        return {};
    }
    return input.readAll();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool textMode = false;
    bool optionsEnded = false;
    QStringList files;
    const QStringList arguments = app.arguments().mid(1);
    for (const QString& argument : arguments) {
        if (optionsEnded || argument == QStringLiteral("-") || !argument.startsWith(u'-')) {
            files.append(argument);
        } else if (argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (argument == QStringLiteral("--text")) {
            textMode = true;
        } else if (argument == QStringLiteral("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "quillory-scan: unknown option %s\n%s",
                         argument.toLocal8Bit().constData(), kUsage);
            return 2;
        }
    }
    if (files.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // The PDF engine starts with the first live document and stops with the last; one kept
    // for the run spares a restart per file.
    const QPdfDocument engineKeeper;
    for (const QString& file : files) {
        const quillory::reading::ReceiptReading reading =
            textMode ? quillory::scan::scanText(file, readStandardInput)
                     : quillory::scan::scanPdf(file);
        if (!quillory::scan::writeRecord(stdout, file, reading)) {
            std::fputs("quillory-scan: cannot write the output\n", stderr);
            return 1;
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
