#pragma once
// The registry's slow work on a worker thread, awaited: an import, and reading the summary.

#include "registry_import.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

namespace quillory::registry {

// importRegistry() on a worker; its exception is rethrown on the awaiting thread. The
// monitor is shared with the worker, so it stays alive however the caller ends.
QCoro::Task<ImportResult> importOnWorker(QStringList files, QString registryFile,
                                         std::shared_ptr<ImportMonitor> monitor);

// The registry's summary, nullopt when there is none yet; throws platform::Error when the
// file is there but can't be read.
QCoro::Task<std::optional<RegistrySummary>> summaryOnWorker(QString registryFile);

}  // namespace quillory::registry
