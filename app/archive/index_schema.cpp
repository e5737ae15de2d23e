#include "index_schema.h"

#include "platform/errors.h"
#include "platform/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

namespace quillory::archive {

namespace {

// "QIDX": marks the file as this app's index.
constexpr qint64 kApplicationId = 0x51494458;
// Raised whenever the tables change: an index of another layout is rebuilt, not migrated.
constexpr qint64 kSchemaVersion = 1;

// SQLite's result codes for a file that is damaged or not a database.
const QString kCorrupt = QStringLiteral("11");
const QString kNotADatabase = QStringLiteral("26");

const char* const kCreate[] = {
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE files ("
    " path TEXT PRIMARY KEY,"
    " year TEXT NOT NULL, month TEXT NOT NULL,"
    " rule_name INTEGER NOT NULL,"
    " date TEXT NOT NULL,"
    " first_day TEXT NOT NULL, last_day TEXT NOT NULL,"
    " amount INTEGER,"
    " vendor TEXT NOT NULL, memo TEXT NOT NULL,"
    " vendor_key TEXT NOT NULL, memo_key TEXT NOT NULL,"
    " size INTEGER NOT NULL, modified INTEGER NOT NULL,"
    " sha256 TEXT)",
    "CREATE INDEX files_first_day ON files (first_day)",
    "CREATE INDEX files_amount ON files (amount)",
    "CREATE INDEX files_size ON files (size)",
    "CREATE INDEX files_sha256 ON files (sha256)",
    "CREATE INDEX files_keys ON files (date, amount, vendor)",
};

// Files checked in full by this process, so each is checked once per run.
QMutex& openingLock() {
    static QMutex lock;
    return lock;
}

QSet<QString>& checkedFiles() {
    static QSet<QString> files;
    return files;
}

QSqlDatabase connect(const QString& connection, const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    if (!db.isValid()) {
        QSqlDatabase::removeDatabase(connection);
        throw platform::Error(QStringLiteral("SQLite のドライバ (QSQLITE) が見つかりません"));
    }
    db.setDatabaseName(file);
    // A second connection that writes (a refresh, the command-line tool) waits its turn.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    return db;
}

// One value of a statement, or nullopt when it fails.
std::optional<QVariant> scalar(QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next()) {
        return std::nullopt;
    }
    return query.value(0);
}

// Why the open file is not a usable index of `saveFolder`, or "" when it is.
QString problemOf(QSqlDatabase& db, const QString& file, const QString& saveFolder) {
    const std::optional<QVariant> id = scalar(db, QStringLiteral("PRAGMA application_id"));
    if (!id) {
        return QStringLiteral("SQLite のファイルではありません");
    }
    if (id->toLongLong() != kApplicationId) {
        return QStringLiteral("ほかのアプリのデータベースです");
    }
    if (scalar(db, QStringLiteral("PRAGMA user_version")).value_or(0).toLongLong() !=
        kSchemaVersion) {
        return QStringLiteral("形式が違います");
    }
    if (!checkedFiles().contains(file)) {
        const std::optional<QVariant> check = scalar(db, QStringLiteral("PRAGMA quick_check"));
        if (!check || check->toString() != QStringLiteral("ok")) {
            return QStringLiteral("壊れています");
        }
    }
    const std::optional<QVariant> folder =
        scalar(db, QStringLiteral("SELECT value FROM meta WHERE key = 'save_folder'"));
    if (!folder || folder->toString() != saveFolder) {
        return QStringLiteral("ほかの保存先フォルダの索引です");
    }
    return {};
}

void moveAside(const QString& file, const QString& reason) {
    const QString aside =
        file + QStringLiteral(".damaged-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    if (!QFile::rename(file, aside) && !QFile::remove(file)) {
        throw platform::FileSystemError(QStringLiteral("索引ファイルを移動できません"), file);
    }
    // The journal files belong to the old file; the new one starts without them.
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    platform::logLine(QStringLiteral("索引を作り直します (") + reason + QStringLiteral("): ") +
                      aside);
}

void execOrThrow(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql)) {
        throw platform::Error(QStringLiteral("索引を作れません: ") + query.lastError().text());
    }
}

void createSchema(QSqlDatabase& db, const QString& saveFolder) {
    QSqlQuery query(db);
    // Readers (a search) go on while a refresh writes.
    execOrThrow(query, QStringLiteral("PRAGMA journal_mode = WAL"));
    if (!db.transaction()) {
        throw platform::Error(QStringLiteral("索引を作れません: ") + db.lastError().text());
    }
    for (const char* statement : kCreate) {
        execOrThrow(query, QString::fromLatin1(statement));
    }
    query.prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES ('save_folder', ?)"));
    query.addBindValue(saveFolder);
    if (!query.exec()) {
        throw platform::Error(QStringLiteral("索引を作れません: ") + query.lastError().text());
    }
    execOrThrow(query, QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
    execOrThrow(query, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    if (!db.commit()) {
        throw platform::Error(QStringLiteral("索引を作れません: ") + db.lastError().text());
    }
}

// True when an unusable file was moved aside first.
bool prepare(const QString& connection, const QString& file, const QString& saveFolder) {
    QSqlDatabase db = connect(connection, file);
    const QFileInfo info(file);
    bool movedAside = false;
    if (info.exists() && info.size() > 0) {
        if (!db.open()) {
            throw platform::Error(QStringLiteral("索引を開けません: ") + db.lastError().text());
        }
        const QString problem = problemOf(db, file, saveFolder);
        if (problem.isEmpty()) {
            checkedFiles().insert(file);
            return false;
        }
        db.close();
        moveAside(file, problem);
        movedAside = true;
    } else if (!QDir().mkpath(info.absolutePath())) {
        throw platform::FileSystemError(QStringLiteral("索引のフォルダを作れません"),
                                        info.absolutePath());
    }
    if (!db.open()) {
        throw platform::Error(QStringLiteral("索引を作れません: ") + db.lastError().text());
    }
    createSchema(db, saveFolder);
    checkedFiles().insert(file);
    return movedAside;
}

}  // namespace

bool openIndexConnection(const QString& connection, const QString& file,
                         const QString& saveFolder) {
    const QMutexLocker locker(&openingLock());
    try {
        const bool rebuilt = prepare(connection, file, saveFolder);
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        QSqlQuery query(db);
        // A lost last commit after a power cut is rebuilt from the folder; no need to wait for
        // the disk on every one.
        query.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        return rebuilt;
    } catch (...) {
        closeIndexConnection(connection);
        throw;
    }
}

void closeIndexConnection(const QString& connection) {
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isValid()) {
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
}

void noteIndexError(const QString& file, const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    if (code == kCorrupt || code == kNotADatabase) {
        const QMutexLocker locker(&openingLock());
        checkedFiles().remove(file);
    }
}

}  // namespace quillory::archive
