#pragma once
// One qualified-invoice issuer as the registry keeps it: the published record that is in force
// for its registration number.

#include <QDate>
#include <QString>

namespace quillory::registry {

enum class IssuerKind {
    // The values are stored in the registry file: never renumber them.
    Unknown = 0,
    Individual = 1,   // 個人
    Corporation = 2,  // 法人
    Association = 3,  // 人格のない社団等
};

// "個人", "法人", "人格のない社団等", or "" for Unknown.
QString kindText(IssuerKind kind);

struct Issuer {
    // "T" and 13 digits.
    QString number;
    // The name, or the trade name when the name is empty (individuals publish neither).
    QString name;
    IssuerKind kind = IssuerKind::Unknown;
    // Null when the data gives no date.
    QDate registered;
    QDate cancelled;  // 取消
    QDate expired;    // 失効
    // The number was withdrawn from the published data.
    bool deleted = false;

    bool operator==(const Issuer&) const = default;
};

}  // namespace quillory::registry
