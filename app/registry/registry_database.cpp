/*
 * Opens the registry SQLite file read-only on its own Qt SQL connection and answers lookups and
 * status checks from it. open records the file's identity and reads the about table as a probe, so
 * an unreadable file fails at construction. Each find first compares that identity with the file
 * now at the path and reopens when an import has renamed a new file over it, which also drops the
 * prepared lookup tied to the old connection. check hands find's record to statusOn, and the list
 * overload does this number by number, in order.
 */
#include "registry_database.h"

#include "platform/errors.h"
#include "platform/standard_folders.h"
#include "registry_schema.h"

#include <sys/stat.h>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace quillory::registry {

namespace {

// The file's identity: an import renames a new file over the old one, which changes it.
quint64 fileIdentity(const QString& file) {
    // Identity is the inode XOR the device shifted up 48 bits; 0 means stat cannot see the file,
    // which open treats as nothing imported and reopenIfReplaced as no change.
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0) {
        return 0;
    }
    return quint64(info.st_ino) ^ (quint64(info.st_dev) << 48);
}

}  // namespace

QString registryFilePath(const platform::StandardFolders& folders) {
    return folders.dataHome() + QStringLiteral("/quillory/registry.sqlite");
}

RegistryDatabase::RegistryDatabase(const QString& file) : file_(file) {
    open();
}

RegistryDatabase::~RegistryDatabase() {
    close();
}

void RegistryDatabase::open() {
    fileId_ = fileIdentity(file_);
    if (fileId_ == 0) {
        throw platform::Error(QStringLiteral("公表データがまだ読み込まれていません"));
    }
    connection_ = nextRegistryConnectionName();
    {
        // Read-only, so that opening never makes an empty file where none was.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(file_);
        if (!db.open()) {
            const QString text = db.lastError().text();
            // The local handle is dropped before removeDatabase, since Qt expects no handle to a
            // connection to be alive when it is removed; clearing the name keeps close from
            // touching it later.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection_);
            connection_.clear();
            throw platform::Error(QStringLiteral("公表データを開けません: ") + text);
        }
    }
    try {
        // Reading the about table doubles as a check that the file is a registry; a throwing
        // constructor never runs the destructor, so the connection is released here.
        summary();
    } catch (...) {
        close();
        throw;
    }
}

void RegistryDatabase::close() {
    // The prepared lookup belongs to the connection and must go before it.
    find_.reset();
    if (!connection_.isEmpty()) {
        closeRegistryConnection(connection_);
        connection_.clear();
    }
}

void RegistryDatabase::reopenIfReplaced() {
    const quint64 now = fileIdentity(file_);
    // A file that vanishes for a moment keeps the open connection; only a different file at the
    // path reopens.
    if (now != 0 && now != fileId_) {
        close();
        open();
    }
}

RegistrySummary RegistryDatabase::summary() {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // Unknown keys are ignored; a missing key leaves an invalid date or a count of 0.
    if (!query.exec(QStringLiteral("SELECT key, value FROM about"))) {
        throw platform::Error(QStringLiteral("公表データを読めません: ") +
                              query.lastError().text());
    }
    RegistrySummary found;
    while (query.next()) {
        const QString key = query.value(0).toString();
        if (key == u"data_date") {
            found.dataDate =
                QDate::fromString(query.value(1).toString(), QStringLiteral("yyyyMMdd"));
        } else if (key == u"issuer_count") {
            found.issuerCount = query.value(1).toLongLong();
        }
    }
    return found;
}

std::optional<Issuer> RegistryDatabase::find(const QString& number) {
    // A malformed number never reaches the database; check then passes nullopt to statusOn, whose
    // check-digit test fails for it, giving 番号の誤り.
    if (!isRegistrationNumber(number)) {
        return std::nullopt;
    }
    reopenIfReplaced();
    // reopenIfReplaced may have reset find_, so the lookup is prepared after it, once per
    // connection.
    if (!find_) {
        find_ = std::make_unique<QSqlQuery>(QSqlDatabase::database(connection_, false));
        find_->setForwardOnly(true);
        if (!find_->prepare(
                QStringLiteral("SELECT name, kind, registered, cancelled, expired, deleted"
                               " FROM issuers WHERE number = ?"))) {
            const QString text = find_->lastError().text();
            find_.reset();
            throw platform::Error(QStringLiteral("公表データを読めません: ") + text);
        }
    }
    QSqlQuery& query = *find_;
    query.bindValue(0, numberKey(number));
    if (!query.exec()) {
        throw platform::Error(QStringLiteral("公表データを読めません: ") +
                              query.lastError().text());
    }
    if (!query.next()) {
        // finish releases the result so the prepared statement is not left active between lookups.
        query.finish();
        return std::nullopt;
    }
    Issuer issuer;
    issuer.number = number;
    issuer.name = query.value(0).toString();
    issuer.kind = static_cast<IssuerKind>(query.value(1).toInt());
    issuer.registered = dateFromValue(query.value(2));
    issuer.cancelled = dateFromValue(query.value(3));
    issuer.expired = dateFromValue(query.value(4));
    issuer.deleted = query.value(5).toBool();
    query.finish();
    return issuer;
}

RegistrationCheck RegistryDatabase::check(const QString& number, QDate day) {
    RegistrationCheck result;
    result.number = number;
    result.issuer = find(number);
    result.status = statusOn(result.issuer, number, day);
    return result;
}

std::vector<RegistrationCheck> RegistryDatabase::check(const QStringList& numbers, QDate day) {
    std::vector<RegistrationCheck> results;
    results.reserve(numbers.size());
    for (const QString& number : numbers) {
        results.push_back(check(number, day));
    }
    return results;
}

}  // namespace quillory::registry
