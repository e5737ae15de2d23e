// One instance of the app filing one receipt, for the test of several instances taking one
// name at once: waits until the start file exists, then moves SOURCE to the free name for
// WANTED, keeping its record in RECORDS. Prints the final path; exit 1 with the error.
#include "fake_platform.h"
#include "filing/posix_file_system.h"
#include "filing/safe_move.h"
#include "run_async.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fputs("usage: filing-race-helper START SOURCE WANTED RECORDS\n", stderr);
        return 2;
    }
    // All instances start together, so that they choose their names at the same moment.
    while (!QFileInfo::exists(args[1])) {
        QThread::usleep(200);
    }
    quillory::filing::PosixFileSystem fs;
    quillory::test::FakeClock clock;
    quillory::filing::MoveRequest request;
    request.source = args[2];
    request.target = args[3];
    request.recordFolder = args[4];
    try {
        const quillory::filing::MoveDone done =
            quillory::test::runAsync(quillory::filing::safelyMoveFile(request, fs, clock));
        std::puts(done.target.toUtf8().constData());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
