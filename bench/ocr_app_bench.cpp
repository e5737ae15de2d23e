// quillory-bench-ocr-app SCAN.pdf [SHOT.png]: the receipt screen (offscreen) reads SCAN: the
// time, the result and the process's peak resident memory; SHOT gets a picture of the window
// with the result. Apart from quillory-bench-ocr because it links the whole app.
#include "filing/posix_file_system.h"
#include "platform/platform.h"
#include "platform/preference_keys.h"
#include "receipt/receipt_screen.h"
#include "receipt/receipt_screen_state.h"
#include "services/service_registry.h"
#include "shell/app_root.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Returns the VmHWM value from /proc/self/status, which is the process's peak resident set size,
// as the kernel writes it with its unit (for example "123456 kB"). If the file cannot be read or
// has no such line, nothing matches and "?" is returned.
QString peakMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return QString::fromLatin1(line.mid(6).trimmed());
        }
    }
    return QStringLiteral("?");
}

int appMode(const QStringList& args, QApplication& app) {
    const QString path = args.value(0);
    // The temporary directory holds the settings file and also serves as the save directory. It is
    // removed when appMode returns.
    QTemporaryDir config;
    quillory::platform::Platform platform;
    quillory::host::registerServices(
        platform,
        quillory::host::linuxServices(nullptr, config.filePath(QStringLiteral("q.conf"))));
    // Blocks until the save-directory preference is written, so it is in place before the screen
    // is built.
    QCoro::waitFor(platform.preferences->write(quillory::platform::preference_keys::saveDirectory(),
                                               config.path()));
    quillory::screen::AppRoot screen(platform,
                                     std::make_shared<quillory::filing::PosixFileSystem>());
    screen.resize(1400, 900);
    screen.show();
    quillory::screen::ReceiptScreenState& state = screen.home().state();
    QTimer::singleShot(300, &app, [] {});
    // Runs events for 300 ms so the window is shown and laid out before the baseline memory
    // reading and the timed read.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    // Taken after the window has settled, so the later reading shows how much the read alone
    // raised the peak.
    const QString before = peakMemory();
    QEventLoop loop;
    bool reading = false;
    QStringList progress;
    // Records each new panel text seen while loading and ends the loop once loading stops.
    // Comparing with the last entry skips repeats; on an empty list it compares with an empty
    // string. The reading flag keeps changes outside the timed read from counting, and using the
    // loop as context drops the connection when the loop goes away.
    QObject::connect(&state, &quillory::screen::ReceiptScreenState::changed, &loop, [&] {
        if (reading && quillory::screen::isLoading(state.intake().textPanel()) &&
            progress.value(progress.size() - 1) !=
                quillory::screen::panelText(state.intake().textPanel())) {
            progress << quillory::screen::panelText(state.intake().textPanel());
        }
        if (reading && !quillory::screen::isLoading(state.intake().textPanel())) {
            reading = false;
            loop.quit();
        }
    });
    QElapsedTimer clock;
    clock.start();
    // Set before the drop so that changes emitted during dropFiles already count.
    reading = true;
    state.dropFiles({path});
    loop.exec();
    // The elapsed time runs from the drop to the first change that shows loading finished.
    std::printf("read in %lld ms; shown while reading: %s\n",
                static_cast<long long>(clock.elapsed()),
                qPrintable(progress.join(QStringLiteral(" | "))));
    std::printf("recognised: %s; date %s, amount %s, vendor %s\n",
                quillory::screen::isRecognised(state.intake().textPanel()) ? "yes" : "no",
                qPrintable(state.draft().date()), qPrintable(state.draft().amount()),
                qPrintable(state.draft().vendor()));
    std::printf("peak resident memory: before the read %s, after %s\n", qPrintable(before),
                qPrintable(peakMemory()));
    // The extra 500 ms of events lets the result be painted before the window is grabbed into
    // SHOT.
    if (!args.value(1).isEmpty()) {
        QEventLoop drawn;
        QTimer::singleShot(500, &drawn, &QEventLoop::quit);
        drawn.exec();
        screen.grab().save(args.value(1));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen is only the default: a platform already set in the environment is kept, so the
    // window can be shown on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Drops the program name. One or two arguments are accepted; anything else prints the usage
    // and exits with status 2.
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 && args.size() != 2) {
        std::fputs("usage: quillory-bench-ocr-app SCAN.pdf [SHOT.png]\n", stderr);
        return 2;
    }
    return appMode(args, app);
}
