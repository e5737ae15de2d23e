#pragma once
// The companies a document names as its issuer: names written with a company form (株式会社,
// 有限会社, 合同会社, 合資会社, 合名会社, 一般社団法人, 一般財団法人, (株), (有)) before or
// after them, on lines that are not addressed to the reader (御中, 様, 宛).

#include <QList>
#include <QString>
#include <QStringList>

namespace quillory::reading {

// Each name with its company form, as printed and trimmed ("株式会社オフビートワークス",
// "ヤマト運輸(株)"), in text order, each once. Banks (the account a bill is paid to) are no
// issuer and are left out.
QStringList issuerNames(const QString& text);

// The same names line by line (one list per line of `text`, split at "\n"), each line's names
// in their order; a line addressed to the reader, or followed by an addressee's mark on its
// own line, has none.
QList<QStringList> issuerNamesByLine(const QString& text);

}  // namespace quillory::reading
