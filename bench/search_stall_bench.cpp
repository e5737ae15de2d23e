// quillory-bench-search-stall [FILES]: the whole app offscreen (1400 × 900) over a made save
// folder of FILES (10,000 by default) filed PDFs, with its index in a temporary data folder.
// Opens the search page from the app bar and prints when the results showed, when the index
// was up to date and the UI thread's longest stall meanwhile — first with no index at all (the
// page lists and hashes every file while it shows), then again with the index up to date —
// and the same for typing a vendor condition.
#include "filed_folder_maker.h"
#include "filing/posix_file_system.h"
#include "platform/platform.h"
#include "platform/preference_keys.h"
#include "receipt/app_bar.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "search/search_screen.h"
#include "services/service_registry.h"
#include "shell/app_root.h"
#include "stall_probe.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>

namespace {

using namespace quillory;

// Runs the event loop until `done` holds, checking every millisecond; false after a minute.
bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer limit;
    limit.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || limit.elapsed() > 60000) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    return done();
}

struct Opening {
    double results = 0;   // ms until the table held every file
    double upToDate = 0;  // ms until the index was up to date
    double stall = 0;
};

Opening openSearch(screen::AppRoot& app, int count, bench::StallProbe& probe) {
    Opening opening;
    QElapsedTimer clock;
    probe.start();
    clock.start();
    app.openSearch();
    auto* page = qobject_cast<screen::SearchScreen*>(app.pages().currentWidget());
    const screen::SearchScreenState& state = page->state();
    runUntil([&] { return qsizetype(state.results().size()) == count; });
    opening.results = double(clock.nsecsElapsed()) / 1e6;
    runUntil([&] { return !state.isRefreshing(); });
    opening.upToDate = double(clock.nsecsElapsed()) / 1e6;
    // The redraw of the last update belongs to the opening too.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    opening.stall = probe.stop();
    return opening;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QApplication application(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir save;
    QTemporaryDir config;
    const bench::MadeFolder made = bench::makeFiledFolder(save.path(), count);
    std::printf("save folder: %d PDFs, %.1f MB\n", made.files, double(made.bytes) / 1e6);

    platform::Platform platform;
    host::registerServices(platform,
                           host::linuxServices(nullptr, config.filePath(QStringLiteral("q.conf"))));
    QCoro::waitFor(
        platform.preferences->write(platform::preference_keys::saveDirectory(), save.path()));
    bench::StallProbe probe;
    probe.start();
    QEventLoop quiet;
    QTimer::singleShot(500, &quiet, &QEventLoop::quit);
    quiet.exec();
    const double baseline = probe.stop();

    screen::AppRoot app(platform, std::make_shared<filing::PosixFileSystem>());
    app.resize(1400, 900);
    app.show();
    runUntil([&] { return !app.home().state().saveFolder().path.isEmpty(); });

    const char* labels[] = {"first opening, no index yet", "second opening, index up to date"};
    for (const char* label : labels) {
        const Opening opening = openSearch(app, made.files, probe);
        std::printf(
            "%s: all %d results after %.0f ms, index up to date after %.0f ms; "
            "longest UI-thread stall %.1f ms (quiet baseline %.1f ms)\n",
            label, made.files, opening.results, opening.upToDate, opening.stall, baseline);
        auto* page = qobject_cast<screen::SearchScreen*>(app.pages().currentWidget());
        if (label == labels[1]) {
            screen::SearchScreenState& state = page->state();
            const quint64 before = state.resultsGeneration();
            QElapsedTimer clock;
            probe.start();
            clock.start();
            state.typeVendor(QStringLiteral("amazon"), 6);
            runUntil([&] { return state.resultsGeneration() != before; });
            const double answered = double(clock.nsecsElapsed()) / 1e6;
            QEventLoop settle;
            QTimer::singleShot(300, &settle, &QEventLoop::quit);
            settle.exec();
            std::printf(
                "typing a vendor: %zu results after %.1f ms; longest UI-thread stall "
                "%.1f ms\n",
                state.results().size(), answered, probe.stop());
        }
        Q_EMIT page->closeRequested();
        runUntil([&] { return app.pages().currentWidget() == &app.home(); });
    }
    return 0;
}
