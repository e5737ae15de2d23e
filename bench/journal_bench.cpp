// quillory-bench-journal [FILES]: makes a save folder of FILES (10,000 by default) filed receipt
// PDFs in a temporary folder below the current one (the disk under test), then times the
// journal: the first journal of the folder (every file recorded as found, hashes included),
// the check with every file's size and mtime unchanged, the check that hashes every file again,
// and one event appended and flushed to the journal of FILES lines.
#include "filed_folder_maker.h"
#include "filing/posix_file_system.h"
#include "journal/journal.h"
#include "journal/journal_start.h"
#include "journal/journal_verify.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace quillory;

double millisecondsOf(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Spread {
    double median = 0;
    double worst = 0;
};

template <typename Step>
Spread timed(int runs, Step step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        times.push_back(millisecondsOf(timer));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    // On the disk of the current folder, not a memory file system: appends are flushed.
    QTemporaryDir save(QDir::currentPath() + QStringLiteral("/journal-bench-XXXXXX"));
    const bench::MadeFolder made = bench::makeFiledFolder(save.path(), count);
    std::printf("save folder: %d PDFs, %.1f MB\n", made.files, double(made.bytes) / 1e6);

    auto fs = std::make_shared<filing::PosixFileSystem>();
    journal::Journal journal(save.path(), fs);
    QElapsedTimer timer;
    timer.start();
    const int found = journal::createFirstJournal(journal, QStringLiteral("bench"));
    const double first = millisecondsOf(timer);
    std::printf("first journal: %.0f ms for %d files, hashing included (%.0f MB/s overall)\n",
                first, found, double(made.bytes) / 1e3 / first);

    filing::PosixFileSystem checker;
    timer.restart();
    std::vector<journal::Finding> findings = journal::verify(save.path(), checker, {true, {}});
    const double rehash = millisecondsOf(timer);
    std::printf("check, every file hashed again: %.0f ms, %.0f MB/s, %zu findings\n", rehash,
                double(made.bytes) / 1e3 / rehash, findings.size());
    const Spread unchanged = timed(5, [&](int) {
        findings = journal::verify(save.path(), checker, {false, {}});
    });
    std::printf("check, sizes and mtimes unchanged: median %.0f ms, worst %.0f ms, %zu findings\n",
                unchanged.median, unchanged.worst, findings.size());

    const Spread append = timed(101, [&](int i) {
        journal::Event event;
        event.kind = journal::EventKind::Found;
        event.at = QDateTime::currentDateTimeUtc();
        event.person = QStringLiteral("bench");
        event.after = journal::ReceiptValues{};
        event.after->path = QStringLiteral("2024/12/bench_%1.pdf").arg(i);
        event.after->sha256 = QString(64, u'a');
        journal.append(event);
    });
    std::printf("append one event, flushed, to a journal of %d lines: median %.2f ms, worst "
                "%.2f ms\n",
                count, append.median, append.worst);
    return 0;
}
