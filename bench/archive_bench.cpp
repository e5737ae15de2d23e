// quillory-bench-archive [FILES]: makes a save folder of FILES (10,000 by default) filed
// receipt PDFs over five years in a temporary folder, then times the index as the app and
// quillory-find use it: the first indexing (the names, then the hashes, with the hashing
// throughput), a refresh with nothing changed, and searches with every condition set and with
// none. Each step opens its own connection, as each of the app's workers does.
#include "archive/file_hash.h"
#include "archive/index_database.h"
#include "archive/index_sync.h"
#include "filed_folder_maker.h"

#include <sys/resource.h>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace quillory;

double millisecondsOf(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// The processor time of the whole process so far, all threads, in milliseconds: beside the
// wall time it tells how much of a step the machine's other work took.
double processorMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Spread {
    double median = 0;
    double worst = 0;
};

// Runs `step` `runs` times and gives its median and worst time in milliseconds.
template <typename Step>
Spread timed(int runs, Step step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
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
    QTemporaryDir save;
    QTemporaryDir index;
    const bench::MadeFolder made = bench::makeFiledFolder(save.path(), count);
    std::printf("save folder: %d PDFs, %.1f MB, %.1f KB each on average\n", made.files,
                double(made.bytes) / 1e6, double(made.bytes) / made.files / 1e3);

    const archive::HashingCancel never{false};
    QElapsedTimer timer;
    timer.start();
    archive::ListingChange listed;
    {
        archive::IndexDatabase db(index.path(), save.path());
        listed = archive::syncListing(db);
    }
    const double listing = millisecondsOf(timer);
    timer.restart();
    const double processorBefore = processorMilliseconds();
    archive::HashingOutcome hashed;
    {
        archive::IndexDatabase db(index.path(), save.path());
        hashed = archive::hashPending(db, never);
    }
    const double hashing = millisecondsOf(timer);
    const double hashingProcessor = processorMilliseconds() - processorBefore;
    std::printf("first indexing, names: %.0f ms for %lld files\n", listing,
                static_cast<long long>(listed.added));
    std::printf(
        "first indexing, hashes: %.0f ms for %lld files, %.0f MB/s (processor time %.0f ms"
        " on %d cores)\n",
        hashing, static_cast<long long>(hashed.hashed), double(hashed.bytes) / 1e3 / hashing,
        hashingProcessor, QThread::idealThreadCount());

    const Spread refresh = timed(7, [&] {
        archive::IndexDatabase db(index.path(), save.path());
        archive::syncListing(db);
        archive::hashPending(db, never);
    });
    std::printf("refresh, nothing changed: median %.0f ms, worst %.0f ms\n", refresh.median,
                refresh.worst);

    archive::SearchConditions all;
    all.from = QStringLiteral("20220101");
    all.to = QStringLiteral("20231231");
    all.minAmount = 1000;
    all.maxAmount = 100000;
    all.vendor = QStringLiteral("a");
    all.memo = QStringLiteral("資料");
    std::size_t found = 0;
    const Spread narrow = timed(21, [&] {
        archive::IndexDatabase db(index.path(), save.path());
        found = db.search(all).size();
    });
    std::printf("search, every condition: median %.1f ms, worst %.1f ms (%zu found)\n",
                narrow.median, narrow.worst, found);
    const Spread wide = timed(7, [&] {
        archive::IndexDatabase db(index.path(), save.path());
        found = db.search({}).size();
    });
    std::printf("search, no condition: median %.1f ms, worst %.1f ms (%zu found)\n", wide.median,
                wide.worst, found);
    return 0;
}
