// quillory-bench-registry-stall FILE...: the settings page's registry section offscreen,
// importing FILE... through its "読み込む…" button into a temporary registry; prints how long
// the import took and the UI thread's longest stall meanwhile (the target: under 50 ms).
#include "platform/file_dialogs.h"
#include "settings/registry_section.h"
#include "stall_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

using namespace quillory;

// Answers the file chooser with the files given on the command line.
class GivenFiles : public platform::FileDialogs {
public:
    explicit GivenFiles(QStringList files) : files_(std::move(files)) {}
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override {
        co_return std::nullopt;
    }
    QCoro::Task<QStringList> openFiles(QString, QStringList) override { co_return files_; }
    QCoro::Task<std::optional<QString>> chooseFolder() override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> saveFile(QString, QString, QStringList) override {
        co_return std::nullopt;
    }

private:
    QStringList files_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList files = app.arguments().mid(1);
    if (files.isEmpty()) {
        std::fputs("usage: quillory-bench-registry-stall FILE...\n", stderr);
        return 2;
    }
    QTemporaryDir data;
    GivenFiles dialogs(files);
    settings::RegistryImportState state(dialogs,
                                        data.filePath(QStringLiteral("quillory/registry.sqlite")));
    settings::RegistrySection section(state);
    section.resize(800, 300);
    section.show();

    bench::StallProbe probe;
    QElapsedTimer clock;
    QEventLoop loop;
    QObject::connect(&state, &settings::RegistryImportState::changed, &loop, [&] {
        if (!state.importing() && !state.message().isEmpty()) {
            loop.quit();
        }
    });
    QTimer::singleShot(0, &section, [&] {
        probe.start();
        clock.start();
        section.findChild<QPushButton*>(QStringLiteral("importRegistry"))->click();
    });
    loop.exec();
    const double stall = probe.stop();
    std::printf("import through the settings section: %.1f s, %s\n", clock.elapsed() / 1000.0,
                qPrintable(state.message()));
    std::printf("longest UI stall meanwhile: %.1f ms\n", stall);
    return state.failed() ? 1 : 0;
}
