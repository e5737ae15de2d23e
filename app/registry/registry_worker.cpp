/*
 * Runs registry imports and summary reads on a QtConcurrent thread and lets a coroutine await
 * them. Each worker function catches everything into an Outcome, so the future completes with
 * either a value or a captured exception. valueOf then rethrows that exception on the awaiting
 * thread.
 */
#include "registry_worker.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace quillory::registry {

namespace {

// Holds either the worker's result or the exception it threw; the functions below set exactly one
// of them.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T>
T valueOf(Outcome<T>& outcome) {
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    return std::move(*outcome.value);
}

Outcome<ImportResult> runImport(const QStringList& files, const QString& registryFile,
                                const std::shared_ptr<ImportMonitor>& monitor) {
    try {
        return {importRegistry(files, registryFile, *monitor), nullptr};
    } catch (...) {
        return {std::nullopt, std::current_exception()};
    }
}

Outcome<std::optional<RegistrySummary>> readSummary(const QString& registryFile) {
    try {
        // A missing file is no error. The outcome holds an empty optional, which the caller sees
        // as no summary yet.
        if (!QFileInfo::exists(registryFile)) {
            return {std::optional<RegistrySummary>(), nullptr};
        }
        RegistryDatabase db(registryFile);
        return {std::optional<RegistrySummary>(db.summary()), nullptr};
    } catch (...) {
        return {std::nullopt, std::current_exception()};
    }
}

}  // namespace

QCoro::Task<ImportResult> importOnWorker(QStringList files, QString registryFile,
                                         std::shared_ptr<ImportMonitor> monitor) {
    // A named future: g++ 12 destroys temporaries in a co_await expression twice.
    QFuture<Outcome<ImportResult>> future =
        QtConcurrent::run(&runImport, files, registryFile, monitor);
    Outcome<ImportResult> outcome = co_await future;
    co_return valueOf(outcome);
}

QCoro::Task<std::optional<RegistrySummary>> summaryOnWorker(QString registryFile) {
    QFuture<Outcome<std::optional<RegistrySummary>>> future =
        QtConcurrent::run(&readSummary, registryFile);
    Outcome<std::optional<RegistrySummary>> outcome = co_await future;
    co_return valueOf(outcome);
}

}  // namespace quillory::registry
