#include "safe_move.h"

#include "platform/errors.h"
#include "platform/log.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace quillory::filing {

namespace {

constexpr int kDeleteAttempts = 5;
constexpr std::chrono::milliseconds kDeletePause{200};

// Copies on a worker thread so the UI thread stays free during a long copy. The error comes
// back as a value and is rethrown on the caller's thread.
QFuture<std::exception_ptr> copyOnWorker(const QString& source, const QString& target,
                                         FileSystem& fs) {
    return QtConcurrent::run([source, target, &fs]() -> std::exception_ptr {
        try {
            fs.copyExclusive(source, target);
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    });
}

// Removes a copy that turned out incomplete; the target was created by this move's exclusive
// copy, so it holds nothing else.
void discardIncompleteCopy(const QString& target, FileSystem& fs) {
    try {
        fs.removeFile(target);
    } catch (const platform::FileSystemError& error) {
        platform::logLine(QStringLiteral("警告: 不完全なコピーを削除できません: ") +
                          error.message());
    }
}

}  // namespace

QCoro::Task<void> safelyMoveFile(QString source, QString target, FileSystem& fs,
                                 platform::Clock& clock) {
    try {
        fs.renameNoReplace(source, target);
        co_return;
    } catch (const platform::FileSystemError& error) {
        platform::logLine(QStringLiteral("rename失敗、copy+deleteにフォールバック: ") +
                          error.message());
    }

    if (const std::exception_ptr copyError = co_await copyOnWorker(source, target, fs)) {
        std::rethrow_exception(copyError);
    }
    if (!fs.fileExists(target)) {
        throw platform::Error(QStringLiteral("コピーに失敗しました"));
    }
    // The source goes only once a copy of its full size is at the target.
    if (fs.fileSize(target) != fs.fileSize(source)) {
        discardIncompleteCopy(target, fs);
        throw platform::Error(QStringLiteral("コピーに失敗しました"));
    }

    for (int attempt = 1; attempt <= kDeleteAttempts; ++attempt) {
        try {
            fs.removeFile(source);
            co_return;
        } catch (const platform::FileSystemError& error) {
            platform::logLine(QStringLiteral("元ファイル削除リトライ %1/%2: %3")
                                  .arg(attempt)
                                  .arg(kDeleteAttempts)
                                  .arg(error.message()));
        }
        if (attempt < kDeleteAttempts) {
            co_await clock.wait(kDeletePause);
        }
    }
    platform::logLine(
        QStringLiteral("警告: コピーは完了したが元ファイルの削除に失敗したため、そのまま残す: ") +
        source);
}

}  // namespace quillory::filing
