/*
 * Builds the index-book CSV in memory and writes files through QSaveFile. indexBookCsv numbers
 * rows from 1 in the entries' order, passes the vendor, memo and path through spreadsheetText
 * before csvField quotes each field, ends every row with CRLF and prefixes a UTF-8 byte-order
 * mark. writeFileAtomically commits only after the whole buffer has been written.
 */
#include "index_book.h"

#include "platform/errors.h"

#include <QSaveFile>

namespace quillory::archive {

QString csvField(const QString& value) {
    // CR and LF force quoting too, so a field with a line break stays one CSV record.
    const bool quoted = value.contains(u',') || value.contains(u'"') || value.contains(u'\r') ||
                        value.contains(u'\n');
    if (!quoted) {
        return value;
    }
    QString escaped = value;
    // say "x" becomes "say ""x""" once doubled and wrapped in quotes.
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString spreadsheetText(const QString& value) {
    if (value.isEmpty()) {
        return value;
    }
    const QChar first = value.front();
    if (first != u'=' && first != u'+' && first != u'-' && first != u'@' && first != u'\t' &&
        first != u'\r') {
        return value;
    }
    // "-500" becomes "'-500", shown as text instead of computed.
    return u'\'' + value;
}

QByteArray indexBookCsv(const std::vector<IndexEntry>& entries) {
    QString text = QStringLiteral("連番,取引年月日,取引金額,取引先,備考,ファイル名\r\n");
    qsizetype number = 0;
    for (const IndexEntry& entry : entries) {
        // ++number runs before use, so the first row is 1.
        const QStringList fields = {
            QString::number(++number),
            entry.readableDate(u'-'),
            entry.amount ? QString::number(*entry.amount) : QString(),
            // The texts come from file names anyone can choose: none may run as a formula.
            spreadsheetText(entry.vendor),
            spreadsheetText(entry.namedByRule ? entry.memo : QString::fromUtf16(kOutsideRuleText)),
            spreadsheetText(entry.path),
        };
        QStringList quoted;
        for (const QString& field : fields) {
            quoted << csvField(field);
        }
        text += quoted.join(u',') + QStringLiteral("\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString proposedIndexBookName(const platform::LocalDateTime& today) {
    // Each part is zero-padded to its width, so month 3 is written 03.
    return QStringLiteral("索引簿_%1%2%3.csv")
        .arg(today.year, 4, 10, QLatin1Char('0'))
        .arg(today.month, 2, 10, QLatin1Char('0'))
        .arg(today.day, 2, 10, QLatin1Char('0'));
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw platform::FileSystemError(file.errorString(), path);
    }
    // On a short write the save file is cancelled so any old file at path stays; the message is
    // read first so the thrown error carries the write's text.
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        throw platform::FileSystemError(error, path);
    }
    // Until commit renames the temporary file over path, nothing at path changes.
    if (!file.commit()) {
        throw platform::FileSystemError(file.errorString(), path);
    }
}

}  // namespace quillory::archive
