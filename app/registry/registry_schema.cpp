/*
 * Holds what the registry reader and the import share: the table definitions, opening and closing
 * named Qt SQL connections, running one statement behind an error prefix, and the encodings kept
 * in the file, dates as yyyymmdd integers and numbers as the integer of their 13 digits.
 */
#include "registry_schema.h"

#include "platform/errors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace quillory::registry {

QStringList registrySchema() {
    return {
        QStringLiteral("CREATE TABLE issuers (number INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                       " kind INTEGER NOT NULL, registered INTEGER, cancelled INTEGER,"
                       " expired INTEGER, deleted INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE about (key TEXT PRIMARY KEY, value TEXT NOT NULL)"),
    };
}

void openRegistryConnection(const QString& connection, const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(file);
    if (!db.open()) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        throw platform::Error(QStringLiteral("公表データを開けません: ") + text);
    }
}

void closeRegistryConnection(const QString& connection) {
    {
        // The handle lives in its own scope so it is gone before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isValid()) {
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
}

void runStatement(const QString& connection, const QString& sql, const QString& what) {
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (!query.exec(sql)) {
        throw platform::Error(what + query.lastError().text());
    }
}

QVariant dateValue(QDate date) {
    if (!date.isValid()) {
        return QVariant(QMetaType::fromType<qint64>());
    }
    // Example: 31 January 2024 becomes 2024·10000 + 1·100 + 31 = 20240131.
    return QVariant(qint64(date.year()) * 10000 + date.month() * 100 + date.day());
}

QDate dateFromValue(const QVariant& value) {
    if (value.isNull()) {
        return {};
    }
    const qint64 n = value.toLongLong();
    // Example: 20240131 gives QDate(2024, 1, 31); the value is not checked, so a malformed one
    // yields an invalid date.
    return QDate(int(n / 10000), int(n / 100 % 100), int(n % 100));
}

qint64 numberKey(QStringView number) {
    // Example: "T0000000000123" gives 123; toLongLong gives 0 for text that is not a number.
    return number.mid(1).toLongLong();
}

QString numberFromKey(qint64 key) {
    // The key is padded back to 13 digits, so 123 gives "T0000000000123".
    return QStringLiteral("T%1").arg(key, 13, 10, QLatin1Char('0'));
}

QString nextRegistryConnectionName() {
    // The atomic counter gives every connection made in the process a distinct name, starting at
    // quillory-registry-1.
    static std::atomic<quint64> counter{0};
    return QStringLiteral("quillory-registry-%1").arg(counter.fetch_add(1) + 1);
}

}  // namespace quillory::registry
