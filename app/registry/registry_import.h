#pragma once
// Importing the published issuer files into the registry. The import builds a new file beside
// the registry (a difference import starts from a copy of it) and renames it over the registry
// only when everything has been read: a failed or cancelled import leaves the old data as it
// was. Runs on whatever thread calls it; the monitor is how other threads follow and stop it.

#include "platform/errors.h"
#include "registry_database.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

namespace quillory::registry {

// Shared between the importing thread and whoever watches it.
struct ImportMonitor {
    // Bytes of CSV read so far, of all the CSVs to read (0 when not yet known).
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    // Set by any thread: the import stops at its next check and throws ImportCancelled.
    std::atomic<bool> cancel{false};
    // Called on the importing thread now and then with done and total, when set.
    std::function<void(qint64, qint64)> onProgress;
};

class ImportCancelled : public platform::Error {
public:
    ImportCancelled() : Error(QStringLiteral("読み込みを取り消しました")) {}
};

// A row that was not imported, and why.
struct MalformedRow {
    QString file;  // as RegistrySource::displayName() names it
    qint64 line = 0;
    QString problem;
};

struct ImportResult {
    RegistrySummary summary;
    qint64 rowsRead = 0;
    qint64 malformedCount = 0;
    // The first malformed rows (up to kMalformedKept), in the order they were read.
    std::vector<MalformedRow> malformed;
    // Difference files older than the data they would be applied to, left out.
    QStringList skipped;

    static constexpr std::size_t kMalformedKept = 100;
};

// Imports `files` (zips or CSVs, full data and differences mixed) into the registry at
// `registryFile`, making its folder when needed. Full data replaces the registry; differences
// are applied after it in date order, those older than the data left out. Differences alone
// need a registry to apply to. Throws platform::Error (ImportCancelled when cancelled) and
// then leaves the registry untouched.
ImportResult importRegistry(const QStringList& files, const QString& registryFile,
                            ImportMonitor& monitor);

// A one-line Japanese summary: "公表データ: 2024年1月31日時点、3,000,000件", with the malformed
// rows when there are any.
QString summaryText(const RegistrySummary& summary);

}  // namespace quillory::registry
