#pragma once
// Made-up issuer files in the published layout, for the registry's tests.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace quillory::test {

// Numbers whose check digit passes (made up: no real issuer is meant).
inline const QString kCorporation = QStringLiteral("T6900000012345");
inline const QString kIndividual = QStringLiteral("T8800000054321");
inline const QString kExpiring = QStringLiteral("T8900000067890");
inline const QString kAssociation = QStringLiteral("T2900000011111");
inline const QString kCancelling = QStringLiteral("T4900000022222");
inline const QString kLateComer = QStringLiteral("T6900000033333");
inline const QString kDeleted = QStringLiteral("T8900000044444");

struct IssuerLine {
    int sequence = 1;
    QString number;
    QString process = QStringLiteral("01");
    QString kind = QStringLiteral("2");
    QString latest = QStringLiteral("1");
    QString registered = QStringLiteral("2023-10-01");
    QString cancelled;
    QString expired;
    QString name;
    QString tradeName;
};

// One row of 24 fields as the published files write it: text quoted, codes and dates bare,
// ending in CRLF.
QByteArray csvLine(const IssuerLine& line);

void writeBytes(const QString& path, const QByteArray& bytes);

// A zip holding `entries` (name, bytes), in that order.
void writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries);

}  // namespace quillory::test
