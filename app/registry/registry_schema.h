#pragma once
// The registry file's tables, shared by the reader and the import. Numbers are kept as the
// integer of their 13 digits (the table's key), dates as the integer YYYYMMDD.

#include <QDate>
#include <QString>
#include <QVariant>

namespace quillory::registry {

// The statements that make an empty registry (tables only: the key is the lookup index).
QStringList registrySchema();

// Opens `file` as a SQLite connection named `connection`; throws platform::Error on failure.
void openRegistryConnection(const QString& connection, const QString& file);
void closeRegistryConnection(const QString& connection);

// Runs `sql` on `connection`; throws platform::Error with `what` before the driver's text.
void runStatement(const QString& connection, const QString& sql, const QString& what);

QVariant dateValue(QDate date);
QDate dateFromValue(const QVariant& value);

// "T" and 13 digits ↔ the table's key.
qint64 numberKey(QStringView number);
QString numberFromKey(qint64 key);

// A fresh name for a connection of this library.
QString nextRegistryConnectionName();

}  // namespace quillory::registry
