#include "file_manager.h"

#include "platform/errors.h"

#include <QProcess>
#include <coroutine>

namespace quillory::host {

namespace {

// Suspends until `process` is no longer running: it has ended, or it failed to start. The
// wake-up is queued, so errorOccurred and finished have been handled by then, and it never
// comes once the process is destroyed.
class ProcessEnd {
public:
    explicit ProcessEnd(QProcess& process) : process_(process) {}

    bool await_ready() const noexcept { return process_.state() == QProcess::NotRunning; }

    void await_suspend(std::coroutine_handle<> waiting) {
        connection_ = QObject::connect(
            &process_, &QProcess::stateChanged, &process_,
            [this, waiting](QProcess::ProcessState state) {
                if (state == QProcess::NotRunning) {
                    QObject::disconnect(connection_);
                    waiting.resume();
                }
            },
            Qt::QueuedConnection);
    }

    void await_resume() const noexcept {}

private:
    QProcess& process_;
    QMetaObject::Connection connection_;
};

}  // namespace

FileManager::FileManager(QString program) : program_(std::move(program)) {}

QCoro::Task<int> FileManager::showFolder(QString folder) {
    return run(program_, std::move(folder));
}

QCoro::Task<int> FileManager::openFile(QString file) {
    return run(program_, std::move(file));
}

QCoro::Task<int> FileManager::run(QString program, QString path) {
    QProcess process;
    process.setProgram(program);
    process.setArguments({path});
    // Nothing to read from it; its complaints go to our diagnostic output.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QIODevice::ReadOnly);
    // Only locals and parameters from here on: the service may be gone when the command ends.
    co_await ProcessEnd(process);
    if (process.error() == QProcess::FailedToStart ||
        process.exitStatus() != QProcess::NormalExit) {
        throw platform::Error(process.errorString());
    }
    co_return process.exitCode();
}

}  // namespace quillory::host
