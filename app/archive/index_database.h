#pragma once
// The index of one save folder: a SQLite file through Qt SQL. A cache of what the save folder
// holds, never the truth about it: a damaged or foreign file is moved aside and rebuilt. One
// object is one connection and belongs to the thread that made it; other threads make their
// own (SQLite lets readers go on while one connection writes).

#include "archive/index_entry.h"
#include "archive/save_folder_scan.h"
#include "archive/search_conditions.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QSqlQuery;

namespace quillory::archive {

// A file's size and modification time as the index last saw them, and whether it is hashed.
struct Stamp {
    qint64 size = 0;
    qint64 modified = 0;
    bool hashed = false;
};

// The folder as the index names it: its canonical path when it exists, else the canonical path
// of its nearest existing ancestor followed by the rest of its clean absolute path.
QString canonicalFolder(const QString& folder);

// Where the index of `saveFolder` lives inside `indexFolder`: one file per folder, named by a
// hash of the folder's canonical path.
QString indexFilePath(const QString& indexFolder, const QString& saveFolder);

class IndexDatabase {
public:
    // Opens (or makes) the index of `saveFolder` in `indexFolder` on the calling thread.
    // Throws platform::Error when it can be neither opened nor made.
    IndexDatabase(const QString& indexFolder, const QString& saveFolder);
    ~IndexDatabase();
    IndexDatabase(const IndexDatabase&) = delete;
    IndexDatabase& operator=(const IndexDatabase&) = delete;

    // The save folder's canonical path; entries' paths are relative to it.
    const QString& saveFolder() const { return saveFolder_; }
    const QString& filePath() const { return file_; }
    // Opening found the file damaged or foreign, moved it aside and made a new index.
    bool wasRebuilt() const { return rebuilt_; }
    QString absolutePath(const QString& relativePath) const;

    // The entries that meet every set condition, by first day, then path.
    std::vector<IndexEntry> search(const SearchConditions& conditions) const;
    std::vector<IndexEntry> entriesOfSize(qint64 size) const;
    // Entries whose names say exactly this date, amount and vendor.
    std::vector<IndexEntry> entriesWithKeys(const QString& date, qint64 amount,
                                            const QString& vendor) const;
    QHash<QString, Stamp> stamps() const;
    // The files whose hash is still missing, by path.
    std::vector<FileOnDisk> unhashed() const;
    // The vendors the names carry, the most frequent first.
    QStringList vendors() const;

    // In one transaction: writes `entries` (replacing those at their paths) and removes the
    // entries at `removals`.
    void apply(const std::vector<IndexEntry>& entries, const QStringList& removals);
    // Stores each hash for its file, unless the file's stamp in the index has changed since.
    void storeHashes(const std::vector<std::pair<FileOnDisk, QString>>& hashes);

private:
    QSqlQuery prepared(const QString& sql) const;
    void run(QSqlQuery& query) const;
    std::vector<IndexEntry> entries(QSqlQuery& query) const;
    void beginTransaction();
    void commit();

    QString saveFolder_;
    QString file_;
    QString connection_;
    bool rebuilt_ = false;
};

}  // namespace quillory::archive
