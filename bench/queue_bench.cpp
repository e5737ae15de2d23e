// quillory-bench-queue [COUNT]: files COUNT one-page receipts queued from a folder through the
// whole receipt screen (offscreen, 1400 × 900, the Linux services) and prints, for each step,
// the time from the confirm to the next receipt's proposals on screen, less the two seconds the
// filed receipt stays on view.
#include "filing/posix_file_system.h"
#include "pdf_fixtures.h"
#include "platform/platform.h"
#include "platform/preference_keys.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "services/service_registry.h"
#include "shell/app_root.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 10;
    QTemporaryDir work;
    QDir inbox(work.filePath(QStringLiteral("inbox")));
    inbox.mkpath(QStringLiteral("."));
    QStringList paths;
    for (int i = 1; i <= count; ++i) {
        const QString path = inbox.filePath(QStringLiteral("%1.pdf").arg(i, 3, 10, QChar(u'0')));
        quillory::test::writeTextPdf(
            path, {QStringLiteral("領収書\n2024年4月%1日\n合計 ¥%2\nAmazon.co.jp")
                       .arg(i % 28 + 1)
                       .arg(i * 100)});
        paths << path;
    }

    quillory::platform::Platform platform;
    quillory::host::registerServices(
        platform, quillory::host::linuxServices(nullptr, work.filePath(QStringLiteral("q.conf"))));
    QCoro::waitFor(platform.preferences->write(quillory::platform::preference_keys::saveDirectory(),
                                               work.filePath(QStringLiteral("save"))));
    QDir().mkpath(work.filePath(QStringLiteral("save")));
    quillory::screen::AppRoot screen(platform,
                                     std::make_shared<quillory::filing::PosixFileSystem>());
    screen.resize(1400, 900);
    screen.show();
    quillory::screen::ReceiptScreenState& state = screen.home().state();

    QString waitingFor;
    QObject::connect(&state, &quillory::screen::ReceiptScreenState::changed, &state, [&] {
        if (!waitingFor.isEmpty() && state.intake().currentFilePath() == waitingFor &&
            !quillory::screen::isLoading(state.intake().textPanel()) &&
            !state.draft().amount().isEmpty()) {
            waitingFor.clear();
        }
    });
    // Runs the event loop until the awaited receipt's proposals are in the state, then lets the
    // screen draw them.
    const auto waitForProposals = [&] {
        while (!waitingFor.isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QCoreApplication::processEvents();
    };
    waitingFor = paths.first();
    QCoro::waitFor(state.intake().takeInAll(paths));
    waitForProposals();

    std::vector<double> steps;
    QElapsedTimer clock;
    for (int i = 1; i < count; ++i) {
        waitingFor = paths[i];
        clock.start();
        state.confirm();
        waitForProposals();
        steps.push_back(clock.nsecsElapsed() / 1e6 - 2000.0);
    }
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%zu steps: confirm to the next receipt's proposals, less the 2 s on view\n",
                steps.size());
    std::printf("median %.1f ms, max %.1f ms\n", sorted[sorted.size() / 2], sorted.back());
    return 0;
}
