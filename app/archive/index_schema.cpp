#include "index_schema.h"

#include "index_file_lock.h"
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
// Raised whenever the tables change. An index of an older layout that a step below reaches is
// upgraded in place; any other layout is rebuilt.
constexpr qint64 kSchemaVersion = 2;
constexpr qint64 kOldestUpgradable = 1;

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
    " sha256 TEXT,"
    " registration_number TEXT NOT NULL DEFAULT '',"
    " taxes TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX files_first_day ON files (first_day)",
    "CREATE INDEX files_amount ON files (amount)",
    "CREATE INDEX files_size ON files (size)",
    "CREATE INDEX files_sha256 ON files (sha256)",
    "CREATE INDEX files_keys ON files (date, amount, vendor)",
};

// The steps from each older layout to the next: step n takes version n to n + 1.
const char* const kUpgradeFrom1[] = {
    // What the filing read from the document: the issuer's number and the tax per rate.
    "ALTER TABLE files ADD COLUMN registration_number TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE files ADD COLUMN taxes TEXT NOT NULL DEFAULT ''",
};

// Held by this process's connections while one opens, checks or makes an index file, and
// guards checkedFiles().
QMutex& openingLock() {
    static QMutex lock;
    return lock;
}

// Files checked in full by this process, so each is checked once per run.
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

// Moves the file aside with its journal files, the journal first: a new index made at the
// path meanwhile must never find the old file's write-ahead log beside it and replay it.
void moveAside(const QString& file, const QString& reason) {
    const QString aside =
        file + QStringLiteral(".damaged-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    for (const QString& journal : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(file + journal) && !QFile::rename(file + journal, aside + journal)) {
            QFile::remove(file + journal);
        }
    }
    if (!QFile::rename(file, aside) && !QFile::remove(file)) {
        throw platform::FileSystemError(QStringLiteral("索引ファイルを移動できません"), file);
    }
    platform::logLine(QStringLiteral("索引を作り直します (") + reason + QStringLiteral("): ") +
                      aside);
}

void execOrThrow(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql)) {
        throw platform::Error(QStringLiteral("索引を作れません: ") + query.lastError().text());
    }
}

// This app's index in a layout that the upgrade steps reach.
bool isUpgradable(QSqlDatabase& db) {
    const qint64 version =
        scalar(db, QStringLiteral("PRAGMA user_version")).value_or(0).toLongLong();
    return scalar(db, QStringLiteral("PRAGMA application_id")).value_or(0).toLongLong() ==
               kApplicationId &&
           version >= kOldestUpgradable && version < kSchemaVersion;
}

// Brings an older layout to the current one in the transaction that is open; the rows stay.
void upgradeSchema(QSqlDatabase& db) {
    QSqlQuery query(db);
    for (const char* statement : kUpgradeFrom1) {
        execOrThrow(query, QString::fromLatin1(statement));
    }
    execOrThrow(query, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
}

// Makes the tables in the transaction that is open.
void createSchema(QSqlDatabase& db, const QString& saveFolder) {
    QSqlQuery query(db);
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
}

// A database with nothing in it yet: SQLite's own new file, or one another process has only
// begun (its tables come in one transaction).
bool isBlank(QSqlDatabase& db) {
    return scalar(db, QStringLiteral("PRAGMA application_id")).value_or(-1).toLongLong() == 0 &&
           scalar(db, QStringLiteral("PRAGMA user_version")).value_or(-1).toLongLong() == 0 &&
           scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master"))
                   .value_or(-1)
                   .toLongLong() == 0;
}

enum class Settled { Ready, Made, Unusable };

// Looks at the open file under SQLite's exclusive lock, so that no other process makes or
// changes it meanwhile: a blank database is made this app's index here, in one transaction;
// `problem` says why any other file that is not a usable index is not.
Settled settle(QSqlDatabase& db, const QString& file, const QString& saveFolder, QString& problem) {
    QSqlQuery query(db);
    // Readers (a search) go on while a refresh writes. Set before the tables are made (it can't
    // change inside a transaction), and only on a blank file: any other file is left as it is
    // until it is known to be an index.
    if (isBlank(db)) {
        query.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        query.finish();
    }
    if (!query.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        const QString code = query.lastError().nativeErrorCode();
        if (code != kCorrupt && code != kNotADatabase) {
            throw platform::Error(QStringLiteral("索引を開けません: ") + query.lastError().text());
        }
        problem = QStringLiteral("SQLite のファイルではありません");
        return Settled::Unusable;
    }
    Settled settled = Settled::Ready;
    try {
        if (isBlank(db)) {
            createSchema(db, saveFolder);
            settled = Settled::Made;
        } else if (isUpgradable(db)) {
            // Checked after the step; the rollback undoes it for an index that is not usable.
            upgradeSchema(db);
            problem = problemOf(db, file, saveFolder);
            settled = problem.isEmpty() ? Settled::Made : Settled::Unusable;
        } else {
            problem = problemOf(db, file, saveFolder);
            if (!problem.isEmpty()) {
                settled = Settled::Unusable;
            }
        }
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    if (!query.exec(settled == Settled::Made ? QStringLiteral("COMMIT")
                                             : QStringLiteral("ROLLBACK"))) {
        const QString text = query.lastError().text();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw platform::Error(QStringLiteral("索引を作れません: ") + text);
    }
    if (settled == Settled::Made) {
        // In case the first look found the file busy and left the journal as it was.
        query.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    return settled;
}

void openOrThrow(QSqlDatabase& db) {
    if (!db.open()) {
        throw platform::Error(QStringLiteral("索引を開けません: ") + db.lastError().text());
    }
}

// True when an unusable file was moved aside first.
bool prepare(const QString& connection, const QString& file, const QString& saveFolder) {
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath())) {
        throw platform::FileSystemError(QStringLiteral("索引のフォルダを作れません"),
                                        info.absolutePath());
    }
    QSqlDatabase db = connect(connection, file);
    openOrThrow(db);
    // The usual case needs no lock: a usable index stays usable.
    if (info.exists() && info.size() > 0 && problemOf(db, file, saveFolder).isEmpty()) {
        checkedFiles().insert(file);
        return false;
    }
    QString problem;
    if (settle(db, file, saveFolder, problem) != Settled::Unusable) {
        checkedFiles().insert(file);
        return false;
    }
    // Moving aside happens under a lock every process takes for it, and only after a look
    // under that lock: another process may have moved the file aside and made a new index
    // meanwhile, which is not to be moved aside again.
    db.close();
    const IndexFileLock lock(file + QStringLiteral(".lock"));
    openOrThrow(db);
    if (settle(db, file, saveFolder, problem) != Settled::Unusable) {
        checkedFiles().insert(file);
        return false;
    }
    db.close();
    moveAside(file, problem);
    openOrThrow(db);
    if (settle(db, file, saveFolder, problem) == Settled::Unusable) {
        throw platform::Error(QStringLiteral("索引を作れません: ") + problem);
    }
    checkedFiles().insert(file);
    return true;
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
