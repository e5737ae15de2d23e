#include "receipt_changes.h"

#include "filing/worker.h"
#include "journal/journal.h"
#include "journal/journal_filing.h"
#include "platform/errors.h"
#include "platform/log.h"

#include <QDateTime>

namespace quillory::screen {

namespace {

journal::ReceiptValues valuesOf(const archive::IndexEntry& entry) {
    journal::ReceiptValues values;
    values.path = entry.path;
    values.date = entry.date;
    values.amount = entry.amount.value_or(0);
    values.vendor = entry.vendor;
    values.memo = entry.memo;
    values.sha256 = entry.sha256;
    values.registrationNumber = entry.registrationNumber;
    values.taxes = entry.taxes;
    return values;
}

filing::RelocationContext relocationOf(const ReceiptChangeContext& context) {
    return {context.saveFolder, context.fileSystem, context.platform->clock.get()};
}

QString absolute(const ReceiptChangeContext& context, const QString& relative) {
    return context.saveFolder + u'/' + relative;
}

// The hash the index has not taken yet, read before the file moves.
QCoro::Task<QString> knownHash(ReceiptChangeContext context, archive::IndexEntry entry) {
    if (!entry.sha256.isEmpty()) {
        co_return entry.sha256;
    }
    const std::shared_ptr<filing::FileSystem> fs = context.fileSystem;
    const QString path = absolute(context, entry.path);
    const auto hash = [fs, path] { return QString::fromLatin1(fs->contentHash(path).toHex()); };
    co_return co_await filing::onWorker(hash);
}

// Appends the event on a worker; a refusal keeps it pending (recorded at the next start) and
// becomes the text the user is told.
QCoro::Task<QString> record(ReceiptChangeContext context, journal::Event event) {
    event.person = co_await journal::personFromPreferences(*context.platform->preferences);
    event.at = QDateTime::currentDateTime();
    const std::shared_ptr<filing::FileSystem> fs = context.fileSystem;
    const QString folder = context.saveFolder;
    const auto append = [fs, folder, event] {
        journal::Journal journal(folder, fs);
        journal::appendOrKeepPending(journal, event);
    };
    try {
        co_await filing::onWorker(append);
    } catch (const std::exception& error) {
        co_return QStringLiteral("履歴に記録できませんでした (次回の起動時に記録します): ") +
            platform::errorText(error);
    }
    co_return QString();
}

QCoro::Task<ReceiptChanged> finish(ReceiptChangeContext context, journal::EventKind kind,
                                   QString reason, journal::ReceiptValues before,
                                   journal::ReceiptValues after) {
    // The journal first: it is the record; the index is a cache the folder rebuilds, and a
    // search it starts sees the event in the history already.
    journal::Event event;
    event.kind = kind;
    event.reason = reason;
    event.before = before;
    event.after = after;
    const QString problem = co_await record(context, event);
    // The index learns both paths: the old one leaves it, the new one comes with what the
    // filing read from the document. A withdrawn path lies outside the month folders and is
    // left alone by the index.
    const archive::DocumentValues document{after.registrationNumber, after.taxes};
    try {
        co_await context.archive->updateFile(context.saveFolder, absolute(context, before.path));
        co_await context.archive->updateFile(context.saveFolder, absolute(context, after.path),
                                             document);
    } catch (const std::exception& error) {
        // The index is a cache the folder rebuilds: the next refresh brings it in step.
        platform::logLine(QStringLiteral("索引を更新できません: ") + platform::errorText(error));
    }
    co_return ReceiptChanged{after.path, problem};
}

QString relativeTo(const ReceiptChangeContext& context, const QString& path) {
    return journal::relativeToSaveFolder(context.saveFolder, path);
}

// The values the journal last had for the withdrawn file at `path`, before its withdrawal.
std::optional<journal::ReceiptValues> valuesBeforeWithdrawal(
    const std::vector<journal::JournalEntry>& entries, const QString& path) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const journal::Event& event = it->event;
        if (event.kind == journal::EventKind::Withdrawn && event.after &&
            event.after->path == path && event.before) {
            return event.before;
        }
    }
    return std::nullopt;
}

}  // namespace

QCoro::Task<ReceiptChanged> correctReceipt(ReceiptChangeContext context, archive::IndexEntry entry,
                                           filing::ReceiptNameValues values, QString reason) {
    filing::requireReason(reason);
    if (const QString problem = filing::receiptValuesProblem(values); !problem.isEmpty()) {
        throw platform::Error(problem);
    }
    journal::ReceiptValues before = valuesOf(entry);
    before.sha256 = co_await knownHash(context, entry);
    const QString moved = co_await filing::correctReceiptFile(
        relocationOf(context), absolute(context, entry.path), values, reason);
    const filing::ReceiptNameValues read = filing::readReceiptValues(values);
    journal::ReceiptValues after = before;
    after.path = relativeTo(context, moved);
    after.date = read.date;
    after.amount = read.amount.toLongLong();
    after.vendor = read.vendor;
    after.memo = read.memo;
    co_return co_await finish(context, journal::EventKind::Corrected, reason, before, after);
}

QCoro::Task<ReceiptChanged> withdrawReceipt(ReceiptChangeContext context, archive::IndexEntry entry,
                                            QString reason) {
    filing::requireReason(reason);
    journal::ReceiptValues before = valuesOf(entry);
    before.sha256 = co_await knownHash(context, entry);
    const QString moved = co_await filing::withdrawReceiptFile(
        relocationOf(context), absolute(context, entry.path), reason);
    journal::ReceiptValues after = before;
    after.path = relativeTo(context, moved);
    co_return co_await finish(context, journal::EventKind::Withdrawn, reason, before, after);
}

QCoro::Task<ReceiptChanged> restoreReceipt(ReceiptChangeContext context, archive::IndexEntry entry,
                                           QString reason) {
    filing::requireReason(reason);
    const std::shared_ptr<filing::FileSystem> fs = context.fileSystem;
    const QString folder = context.saveFolder;
    const auto read = [fs, folder] { return journal::Journal(folder, fs).read().entries; };
    const std::vector<journal::JournalEntry> entries = co_await filing::onWorker(read);
    journal::ReceiptValues before = valuesOf(entry);
    before.sha256 = co_await knownHash(context, entry);
    journal::ReceiptValues after = before;
    if (const std::optional<journal::ReceiptValues> known =
            valuesBeforeWithdrawal(entries, entry.path)) {
        after = *known;
        before.registrationNumber = known->registrationNumber;
        before.taxes = known->taxes;
    }
    if (after.date.isEmpty()) {
        throw platform::Error(QStringLiteral("戻す先の日付が分かりません: ") + entry.path);
    }
    const QString moved = co_await filing::restoreReceiptFile(
        relocationOf(context), absolute(context, entry.path), after.date, reason);
    after.path = relativeTo(context, moved);
    after.sha256 = before.sha256;
    co_return co_await finish(context, journal::EventKind::Restored, reason, before, after);
}

}  // namespace quillory::screen
