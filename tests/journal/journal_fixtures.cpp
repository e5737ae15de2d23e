/*
 * Builds journal test data. filedEvent turns a number into a fixed filed event, so a test can
 * rebuild the same event and compare it with what it read back. The file helpers write a receipt
 * under a save folder, and they split or join a journal file into its lines. For a file that ends
 * in a newline, fileLines and writeLines undo each other.
 */
#include "journal_fixtures.h"

#include "journal/journal_chain.h"
#include "test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

namespace quillory::test {

journal::Event filedEvent(const QString& path, int n) {
    journal::ReceiptValues values;
    values.path = path;
    // The day is 10 + n % 18, which stays between 10 and 27 and so is always two digits: n = 3
    // gives "20240313" and n = 18 gives "20240310".
    values.date = QStringLiteral("202403%1").arg(10 + n % 18);
    // n = 3 gives 1003, the amount the chain test edits in its third line.
    values.amount = 1000 + n;
    values.vendor = QStringLiteral("店%1").arg(n);
    // Only odd n get a memo, so the even events carry an empty one.
    values.memo = n % 2 ? QStringLiteral("会議") : QString();
    values.sha256 = journal::sha256Hex(QByteArray::number(n));
    values.registrationNumber = QStringLiteral("T1234567890123");
    values.taxes = {{10, 1000 + n, 100, false}, {8, 540, std::nullopt, true}};
    journal::Event event;
    event.kind = journal::EventKind::Filed;
    // The seconds are n % 60 and the milliseconds are fixed at 123, so equal n always gives an
    // equal time.
    event.at = QDateTime(QDate(2024, 3, 15), QTime(9, 30, n % 60, 123), QTimeZone::utc());
    event.person = QStringLiteral("経理 花子");
    event.after = values;
    event.sourcePath = QStringLiteral("/home/u/Downloads/scan%1.pdf").arg(n);
    event.takenInAt = event.at.addSecs(-60);
    return event;
}

QString writeReceipt(const QString& save, const QString& path, const QByteArray& bytes) {
    const QString absolute = save + u'/' + path;
    // Creates the parent folders first, so a path such as "2024/03/x.pdf" works in a fresh save
    // folder.
    QDir().mkpath(QFileInfo(absolute).path());
    writeBytes(absolute, bytes);
    return journal::sha256Hex(bytes);
}

QList<QByteArray> fileLines(const QString& path) {
    QByteArray bytes = readBytes(path).value_or(QByteArray());
    // Drops one final newline so that split gives no trailing empty line. A missing file reads as
    // empty bytes.
    if (bytes.endsWith('\n')) {
        bytes.chop(1);
    }
    return bytes.split('\n');
}

void writeLines(const QString& path, const QList<QByteArray>& lines) {
    // Joins the lines and adds the final newline back, so a whole journal stays whole after a
    // round trip through fileLines.
    writeBytes(path, lines.join('\n') + '\n');
}

}  // namespace quillory::test
