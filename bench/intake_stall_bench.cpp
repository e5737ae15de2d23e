// quillory-bench-intake-stall PDF [--view]: reads PDF (for example 300 pages made by
// quillory-bench-make-pdf) through the receipt screen's intake and prints the UI thread's
// longest stall — the largest gap between the ticks of a 1 ms timer — from the start of the
// read to its final update, next to a quiet baseline of the same probe. With --view the
// whole receipt screen (offscreen, 1400 × 900) shows the result, so its redraw is measured too.
#include "filing/posix_file_system.h"
#include "platform/platform.h"
#include "platform/preference_keys.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "receipt/receipt_ui.h"
#include "services/service_registry.h"
#include "shell/app_root.h"
#include "stall_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using quillory::bench::StallProbe;

namespace {

// The window the bare state answers to: it shows nothing, and every question is cancelled.
class SilentUi : public quillory::screen::ReceiptUi {
public:
    void showMessage(quillory::ui::MessageBar) override {}
    void hideMessage() override {}
    QCoro::Task<bool> showFirstRunFolderDialog() override { co_return false; }
    QCoro::Task<bool> askChangeFolder() override { co_return false; }
    QCoro::Task<std::optional<QString>> pickVendor(QList<QPair<QString, qint64>>) override {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> askPassword(QString, bool) override {
        co_return std::nullopt;
    }
    QCoro::Task<bool> askFileDuplicate(quillory::archive::DuplicateCheck) override {
        co_return false;
    }
    void openSettings() override {}
    void afterFirstFrame(std::function<void()>) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const bool withView = argc == 3 && qstrcmp(argv[2], "--view") == 0;
    if (argc != 2 && !withView) {
        std::fprintf(stderr, "usage: quillory-bench-intake-stall FILE.pdf [--view]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir config;
    quillory::platform::Platform platform;
    quillory::host::registerServices(
        platform,
        quillory::host::linuxServices(nullptr, config.filePath(QStringLiteral("q.conf"))));
    std::unique_ptr<quillory::screen::AppRoot> screen;
    // The state alone answers to no window: it shows nothing and is asked nothing.
    SilentUi silentUi;
    std::unique_ptr<quillory::screen::ReceiptScreenState> bare;
    if (withView) {
        // A stored save folder keeps the first-run prompt away.
        QCoro::waitFor(platform.preferences->write(
            quillory::platform::preference_keys::saveDirectory(), config.path()));
        screen = std::make_unique<quillory::screen::AppRoot>(
            platform, std::make_shared<quillory::filing::PosixFileSystem>());
        screen->resize(1400, 900);
        screen->show();
    } else {
        bare = std::make_unique<quillory::screen::ReceiptScreenState>(
            silentUi, platform, std::make_shared<quillory::filing::PosixFileSystem>(), nullptr);
    }
    quillory::screen::ReceiptScreenState& state = withView ? screen->home().state() : *bare;

    StallProbe probe;
    QEventLoop loop;
    probe.start();
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    const double baseline = probe.stop();

    bool reading = false;
    QObject::connect(&state, &quillory::screen::ReceiptScreenState::changed, &loop, [&] {
        if (reading && !quillory::screen::isLoading(state.intake().textPanel())) {
            reading = false;
            loop.quit();
        }
    });
    // The first read of a run also loads fonts and warms caches; the second shows the steady
    // state. Both are printed.
    for (const char* label : {"first read", "second read"}) {
        QElapsedTimer wall;
        probe.start();
        wall.start();
        reading = true;
        state.dropFiles({path});
        loop.exec();
        const qint64 readTime = wall.elapsed();
        if (withView) {
            // The redraw of the result follows the final update: keep probing while it happens.
            QTimer::singleShot(500, &loop, &QEventLoop::quit);
            loop.exec();
        }
        const double stall = probe.stop();
        std::printf(
            "%s: %lld ms, %lld characters, %lld date and %lld amount candidates; "
            "longest UI-thread stall %.1f ms (quiet baseline %.1f ms)\n",
            label, static_cast<long long>(readTime),
            static_cast<long long>(quillory::screen::panelText(state.intake().textPanel()).size()),
            static_cast<long long>(state.draft().dateCandidates().size()),
            static_cast<long long>(state.draft().amountCandidates().size()), stall, baseline);
    }
    return 0;
}
