// One instance appending events to a save folder's journal: journal_append_helper SAVE NAME
// COUNT appends COUNT "found" events of NAME-1.pdf, NAME-2.pdf, ... as fast as it can.
#include "filing/posix_file_system.h"
#include "journal/journal.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4) {
        std::fputs("usage: journal_append_helper SAVE NAME COUNT\n", stderr);
        return 2;
    }
    using namespace quillory;
    journal::Journal journal(arguments[1], std::make_shared<filing::PosixFileSystem>());
    const int count = arguments[3].toInt();
    try {
        for (int i = 1; i <= count; ++i) {
            journal::Event event;
            event.kind = journal::EventKind::Found;
            event.at = QDateTime::currentDateTimeUtc();
            event.person = arguments[2];
            event.after = journal::ReceiptValues{};
            event.after->path = QStringLiteral("2024/03/%1-%2.pdf").arg(arguments[2]).arg(i);
            journal.append(event);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
