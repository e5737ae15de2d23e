/*
 * Builds a new registry file from the published CSVs and swaps it in. importRegistry splits the
 * sources into full data and differences, fixes the base date, drops differences older than it,
 * and makes a temporary file beside the registry, copied from the registry for a difference-only
 * import. A RegistryBuilder holds one connection and one transaction on that file; readSource
 * feeds it each checked row, counts refused ones and, every kRowsPerCheck rows, polls the monitor
 * for cancellation and reports progress in bytes. Only after the builder commits and closes does
 * NewRegistryFile flush the file, rename it over the registry and flush the folder.
 */
#include "registry_import.h"

#include "issuer_row.h"
#include "platform/errors.h"
#include "registry_schema.h"
#include "registry_sources.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <algorithm>

namespace quillory::registry {

namespace {

// How many rows pass between two looks at the monitor.
constexpr qint64 kRowsPerCheck = 4096;

[[noreturn]] void sqlFailed(const QSqlQuery& query) {
    throw platform::Error(QStringLiteral("公表データを書けません: ") + query.lastError().text());
}

// Opening by path gives a descriptor to fsync; errno is saved before close so close cannot
// overwrite the reason the sync failed.
void flushPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        throw platform::FileSystemError(QString::fromLocal8Bit(strerror(errno)), path);
    }
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0) {
        throw platform::FileSystemError(QString::fromLocal8Bit(strerror(error)), path);
    }
}

// The registry being built: one connection to the new file, one transaction, the statements
// prepared once.
class RegistryBuilder {
public:
    RegistryBuilder(const QString& file, bool empty) : connection_(nextRegistryConnectionName()) {
        openRegistryConnection(connection_, file);
        const QString what = QStringLiteral("公表データを書けません: ");
        // The file is not the registry until it is complete, so nothing needs to survive a
        // crash while it is built.
        runStatement(connection_, QStringLiteral("PRAGMA journal_mode = OFF"), what);
        runStatement(connection_, QStringLiteral("PRAGMA synchronous = OFF"), what);
        // A negative cache size is in KiB for SQLite, so this asks for 64 MiB of page cache.
        runStatement(connection_, QStringLiteral("PRAGMA cache_size = -65536"), what);
        // Only a full import starts from an empty file and needs the tables; a difference import
        // works on a copy that already has them.
        if (empty) {
            for (const QString& statement : registrySchema()) {
                runStatement(connection_, statement, what);
            }
        }
        // Every row goes into this one transaction, committed by finish; a builder destroyed
        // without finish closes its connection with nothing committed, and NewRegistryFile removes
        // the file anyway.
        runStatement(connection_, QStringLiteral("BEGIN"), what);
        upsert_ =
            prepare(QStringLiteral("INSERT OR REPLACE INTO issuers (number, name, kind, registered,"
                                   " cancelled, expired, deleted) VALUES (?, ?, ?, ?, ?, ?, 0)"));
        kindOf_ = prepare(QStringLiteral("SELECT kind FROM issuers WHERE number = ?"));
        remove_ = prepare(QStringLiteral("UPDATE issuers SET deleted = 1 WHERE number = ?"));
    }
    ~RegistryBuilder() {
        // The statements go before their connection does.
        upsert_ = QSqlQuery();
        kindOf_ = QSqlQuery();
        remove_ = QSqlQuery();
        closeRegistryConnection(connection_);
    }

    // Applies one checked row of a file of `fileKind` (Unknown for differences).
    void apply(const IssuerRow& row, IssuerKind fileKind) {
        // A deletion marks the number whatever the row's latest flag, so the record stays findable
        // and statusOn reports it as not in the data; a number not in the table matches nothing.
        if (row.process == RowProcess::Deleted) {
            remove_.bindValue(0, row.number);
            if (!remove_.exec()) {
                sqlFailed(remove_);
            }
            return;
        }
        if (!row.latest) {
            return;  // a past record: the record in force is another row
        }
        // INSERT OR REPLACE keyed on the number overwrites the earlier record and resets deleted
        // to 0, so a later row for a deleted number brings it back.
        upsert_.bindValue(0, row.number);
        upsert_.bindValue(1, row.name);
        upsert_.bindValue(2, int(kindOf(row, fileKind)));
        upsert_.bindValue(3, optionalDate(row.registered));
        upsert_.bindValue(4, optionalDate(row.cancelled));
        upsert_.bindValue(5, optionalDate(row.expired));
        if (!upsert_.exec()) {
            sqlFailed(upsert_);
        }
    }

    qint64 issuerCount() {
        // Counted inside the open transaction, after every row, so it sees this import's own
        // changes.
        QSqlQuery query = prepare(QStringLiteral("SELECT COUNT(*) FROM issuers WHERE deleted = 0"));
        if (!query.exec() || !query.next()) {
            sqlFailed(query);
        }
        return query.value(0).toLongLong();
    }

    void finish(const RegistrySummary& summary) {
        QSqlQuery about =
            prepare(QStringLiteral("INSERT OR REPLACE INTO about (key, value) VALUES (?, ?)"));
        // data_date is written as yyyyMMdd, the form RegistryDatabase::summary parses back.
        const std::pair<QString, QString> values[] = {
            {QStringLiteral("data_date"), summary.dataDate.toString(QStringLiteral("yyyyMMdd"))},
            {QStringLiteral("issuer_count"), QString::number(summary.issuerCount)},
        };
        for (const auto& [key, value] : values) {
            about.bindValue(0, key);
            about.bindValue(1, value);
            if (!about.exec()) {
                sqlFailed(about);
            }
        }
        runStatement(connection_, QStringLiteral("COMMIT"),
                     QStringLiteral("公表データを書けません: "));
    }

private:
    QSqlQuery prepare(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(connection_, false));
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            sqlFailed(query);
        }
        return query;
    }

    static QVariant optionalDate(qint64 yyyymmdd) {
        // A blank date (0) becomes a null of integer type, stored as NULL, which dateFromValue
        // reads back as an invalid QDate.
        return yyyymmdd == 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(yyyymmdd);
    }

    // A full file's name says the kind. A difference says 1 or 2 only, and 2 covers
    // associations too, so an association already known stays one.
    IssuerKind kindOf(const IssuerRow& row, IssuerKind fileKind) {
        if (fileKind != IssuerKind::Unknown) {
            return fileKind;
        }
        // Worked cases for a difference: kind 1 gives Individual without a lookup; kind 2 gives
        // Association when the number is known as one, else Corporation, even if it was known as
        // Individual; kind 0 keeps whatever is known, Unknown for a new number.
        if (row.kind == 1) {
            return IssuerKind::Individual;
        }
        kindOf_.bindValue(0, row.number);
        if (!kindOf_.exec()) {
            sqlFailed(kindOf_);
        }
        const IssuerKind known = kindOf_.next() ? static_cast<IssuerKind>(kindOf_.value(0).toInt())
                                                : IssuerKind::Unknown;
        kindOf_.finish();
        if (row.kind == 2) {
            return known == IssuerKind::Association ? known : IssuerKind::Corporation;
        }
        return known;
    }

    QString connection_;
    QSqlQuery upsert_;
    QSqlQuery kindOf_;
    QSqlQuery remove_;
};

void checkCancel(const ImportMonitor& monitor) {
    // Called only between rows, chunks and files, so a cancel takes effect at the next such point
    // rather than at once.
    if (monitor.cancel.load()) {
        throw ImportCancelled();
    }
}

void report(ImportMonitor& monitor, qint64 done) {
    // done is stored before the callback runs, so a watcher polling the atomics sees the same
    // value the callback gets.
    monitor.done.store(done);
    if (monitor.onProgress) {
        monitor.onProgress(done, monitor.total.load());
    }
}

// Reads one CSV into the builder; returns the bytes read.
qint64 readSource(const RegistrySource& source, RegistryBuilder& builder, ImportResult& result,
                  ImportMonitor& monitor, qint64 doneBefore) {
    const std::unique_ptr<ByteSource> bytes = openSource(source);
    CsvReader reader(*bytes);
    CsvRecord record;
    // rows counts this source only; doneBefore carries the bytes of the sources already read, so
    // progress keeps rising across files.
    qint64 rows = 0;
    while (reader.next(record)) {
        ++result.rowsRead;
        const RowCheck checked = readIssuerRow(record);
        if (checked.row) {
            builder.apply(*checked.row, source.kind);
        } else {
            ++result.malformedCount;
            // Every refused row is counted, but only the first kMalformedKept (100) are kept with
            // their file, line and reason.
            if (result.malformed.size() < ImportResult::kMalformedKept) {
                result.malformed.push_back({source.displayName(), reader.line(), checked.problem});
            }
        }
        if (++rows % kRowsPerCheck == 0) {
            checkCancel(monitor);
            report(monitor, doneBefore + reader.bytesRead());
        }
    }
    // A last report covers the rows after the final multiple of kRowsPerCheck; cancellation is
    // next checked by the caller before the next source.
    report(monitor, doneBefore + reader.bytesRead());
    return reader.bytesRead();
}

// The new file beside the registry; removed unless it was renamed into place.
class NewRegistryFile {
public:
    explicit NewRegistryFile(const QString& registryFile)
        : file_(registryFile + QStringLiteral(".import-XXXXXX")) {
        if (!file_.open()) {
            throw platform::FileSystemError(
                QStringLiteral("公表データの新しいファイルを作れません: ") + file_.errorString(),
                file_.fileTemplate());
        }
    }
    QString path() const { return file_.fileName(); }

    void copyFrom(const QString& registryFile, const ImportMonitor& monitor) {
        QFile old(registryFile);
        if (!old.open(QIODevice::ReadOnly)) {
            throw platform::FileSystemError(
                QStringLiteral("公表データを開けません: ") + old.errorString(), registryFile);
        }
        // Copies in 1 MiB chunks, checking for cancellation before each chunk.
        std::vector<char> buffer(1 << 20);
        while (true) {
            checkCancel(monitor);
            const qint64 got = old.read(buffer.data(), qint64(buffer.size()));
            if (got < 0) {
                throw platform::FileSystemError(
                    QStringLiteral("公表データを読めません: ") + old.errorString(), registryFile);
            }
            if (got == 0) {
                break;
            }
            if (file_.write(buffer.data(), got) != got) {
                throw platform::FileSystemError(
                    QStringLiteral("公表データを書けません: ") + file_.errorString(), path());
            }
        }
        if (!file_.flush()) {
            throw platform::FileSystemError(
                QStringLiteral("公表データを書けません: ") + file_.errorString(), path());
        }
    }

    void close() { file_.close(); }

    // Flushes the new file and renames it over the registry, then flushes the folder.
    void replace(const QString& registryFile) {
        flushPath(path(), O_RDONLY);
        // rename replaces the registry in one step, so a reader opens either the old file or the
        // new one; RegistryDatabase notices the change by the file's identity.
        if (::rename(QFile::encodeName(path()).constData(),
                     QFile::encodeName(registryFile).constData()) != 0) {
            throw platform::FileSystemError(QStringLiteral("公表データを置き換えられません: ") +
                                                QString::fromLocal8Bit(strerror(errno)),
                                            registryFile);
        }
        // Auto-removal is turned off only once the rename has succeeded; on failure the new file
        // is still removed, and flushing the folder afterwards makes the rename itself durable.
        file_.setAutoRemove(false);
        flushPath(QFileInfo(registryFile).absolutePath(), O_RDONLY | O_DIRECTORY);
    }

private:
    QTemporaryFile file_;
};

}  // namespace

ImportResult importRegistry(const QStringList& files, const QString& registryFile,
                            ImportMonitor& monitor) {
    std::vector<RegistrySource> sources = findSources(files);
    std::vector<RegistrySource> full;
    std::vector<RegistrySource> differences;
    for (RegistrySource& source : sources) {
        (source.full ? full : differences).push_back(std::move(source));
    }
    for (const RegistrySource& source : full) {
        // All full files must be of one date, so that rows of two different snapshots are never
        // merged.
        if (source.date != full.front().date) {
            throw platform::Error(QStringLiteral("全件データの日付がそろっていません（%1と%2）")
                                      .arg(full.front().displayName(), source.displayName()));
        }
    }
    // A stable sort keeps differences of the same date in the order findSources returned them.
    std::stable_sort(
        differences.begin(), differences.end(),
        [](const RegistrySource& a, const RegistrySource& b) { return a.date < b.date; });

    ImportResult result;
    QDate base;
    if (!full.empty()) {
        base = full.front().date;
    } else {
        if (!QFileInfo::exists(registryFile)) {
            throw platform::Error(QStringLiteral("差分データの前に全件データを読み込んでください"));
        }
        // A difference-only import takes its base date from the existing registry, whose summary
        // also stands as the result if nothing ends up applied.
        RegistryDatabase old(registryFile);
        result.summary = old.summary();
        base = result.summary.dataDate;
    }
    // A difference older than the data would undo later changes; one of the data's own day is
    // applied again, which changes nothing that the data already holds.
    std::vector<RegistrySource> applied;
    for (RegistrySource& source : differences) {
        // Worked case: with data of 31 January, a difference of 15 January is skipped and ones of
        // 31 January and 5 February are applied; the data date becomes 5 February.
        if (source.date < base) {
            result.skipped << source.displayName();
        } else {
            applied.push_back(std::move(source));
        }
    }
    // Nothing to apply: the registry is left as it is and the result reports only the skipped
    // files.
    if (full.empty() && applied.empty()) {
        return result;
    }

    qint64 total = 0;
    // Progress runs over the sizes of the CSV sources only; copying the registry adds nothing to
    // it.
    for (const auto* list : {&full, &applied}) {
        for (const RegistrySource& source : *list) {
            total += source.size;
        }
    }
    monitor.total.store(total);
    report(monitor, 0);

    if (!QDir().mkpath(QFileInfo(registryFile).absolutePath())) {
        throw platform::FileSystemError(QStringLiteral("公表データのフォルダを作れません"),
                                        QFileInfo(registryFile).absolutePath());
    }
    NewRegistryFile newFile(registryFile);
    if (full.empty()) {
        newFile.copyFrom(registryFile, monitor);
    }
    newFile.close();
    {
        // The builder lives in this scope so its connection is closed before the file is renamed.
        RegistryBuilder builder(newFile.path(), !full.empty());
        qint64 done = 0;
        for (const auto* list : {&full, &applied}) {
            for (const RegistrySource& source : *list) {
                checkCancel(monitor);
                // readSource returns this source's bytes, which are added to the running total it
                // was given as its offset.
                done += readSource(source, builder, result, monitor, done);
            }
        }
        checkCancel(monitor);
        // Differences are sorted, so the last applied is the latest; max keeps the base when all
        // of them are of its day.
        result.summary.dataDate = applied.empty() ? base : std::max(base, applied.back().date);
        result.summary.issuerCount = builder.issuerCount();
        builder.finish(result.summary);
    }
    // The last point where cancelling still leaves the old registry; after the rename the import
    // is complete.
    checkCancel(monitor);
    newFile.replace(registryFile);
    return result;
}

QString summaryText(const RegistrySummary& summary) {
    const QDate date = summary.dataDate;
    // Day and month are not padded, and the count is grouped in the Japanese style, as in
    // 2024年1月31日時点、3,000,000件.
    return QStringLiteral("公表データ: %1年%2月%3日時点、%4件")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(QLocale(QLocale::Japanese).toString(summary.issuerCount));
}

}  // namespace quillory::registry
