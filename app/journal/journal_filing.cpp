/*
 * Builds the filed and undone events of a filing and appends them to the save folder's journal.
 * recordFiled and recordUndone read the person from the preferences, then run recordFiledNow or
 * recordUndoneNow on a worker. Those build a Journal and the event and hand both to
 * appendOrKeepPending. When the append throws, the event is written as a marker file in the
 * pending folder and the error is rethrown. The coroutines turn that error into text for the user
 * instead of failing.
 */
#include "journal_filing.h"

#include "archive/file_hash.h"
#include "filing/worker.h"
#include "journal_chain.h"
#include "journal_person.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "reading/filed_name.h"

#include <QUuid>

namespace quillory::journal {

QString pendingFolder(const QString& saveFolder) {
    return saveFolder + QStringLiteral("/.quillory/journal-pending");
}

FiledReceiptFacts filingFacts(const QString& target, const QString& source,
                              const QString& registrationNumber,
                              const QList<reading::RateTax>& taxes) {
    FiledReceiptFacts facts;
    // Dropping the last three parts leaves the save folder: "/home/u/Save/2024/03/f.pdf" gives
    // "/home/u/Save".
    facts.saveFolder = target.section(u'/', 0, -4);
    facts.target = target;
    facts.sourcePath = source;
    // When the name doesn't parse, date, vendor and memo stay empty and amount stays 0.
    if (const auto filed = reading::readFiledName(target.section(u'/', -1))) {
        facts.date = filed->date;
        facts.amount = filed->amount;
        facts.vendor = filed->vendor;
        facts.memo = filed->memo;
    }
    facts.registrationNumber = registrationNumber;
    facts.taxes = taxes;
    return facts;
}

QString relativeToSaveFolder(const QString& saveFolder, const QString& absolutePath) {
    QString folder = saveFolder;
    // Trailing slashes are trimmed so "/s/" and "/s" both match "/s/a.pdf"; the size check leaves
    // a lone "/" as it is.
    while (folder.size() > 1 && folder.endsWith(u'/')) {
        folder.chop(1);
    }
    // The added "/" keeps "/s2/a.pdf" from counting as inside "/s".
    if (!absolutePath.startsWith(folder + u'/')) {
        return {};
    }
    return absolutePath.mid(folder.size() + 1);
}

ReceiptValues valuesFromFile(const QString& saveFolder, const QString& relativePath,
                             const filing::FileSystem& fs) {
    (void)fs;  // the hash is read directly, with the processor's SHA instructions
    ReceiptValues values;
    values.path = relativePath;
    const QString name = relativePath.section(u'/', -1);
    if (const auto filed = reading::readFiledName(name)) {
        values.date = filed->date;
        values.amount = filed->amount;
        values.vendor = filed->vendor;
        values.memo = filed->memo;
    }
    // A file that can't be hashed leaves sha256 empty rather than failing the event.
    values.sha256 = archive::sha256OfFile(saveFolder + u'/' + relativePath).value_or(QString());
    return values;
}

Event filedEvent(const FiledReceiptFacts& facts, const QString& person,
                 const filing::FileSystem& fs) {
    const QString relative = relativeToSaveFolder(facts.saveFolder, facts.target);
    ReceiptValues values = valuesFromFile(facts.saveFolder, relative, fs);
    // The name-derived values are replaced by the facts the filing held, which also carry the
    // registration number and taxes; only path and sha256 come from the file.
    values.date = facts.date;
    values.amount = facts.amount;
    values.vendor = facts.vendor;
    values.memo = facts.memo;
    values.registrationNumber = facts.registrationNumber;
    values.taxes = facts.taxes;
    Event event;
    event.kind = EventKind::Filed;
    // Stamped in UTC; eventLine writes it at the local offset.
    event.at = QDateTime::currentDateTimeUtc();
    event.person = person;
    event.after = values;
    event.sourcePath = facts.sourcePath;
    event.takenInAt = facts.takenInAt;
    return event;
}

void appendOrKeepPending(Journal& journal, const Event& event) {
    try {
        journal.append(event);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("記録ファイルに書き込めませんでした: ") +
                          platform::errorText(error));
        // Kept as a marker beside the journal, appended at the next start.
        try {
            filing::FileSystem& fs = journal.fileSystem();
            const QString folder = pendingFolder(journal.saveFolder());
            // When makeFolder reports true, the save folder is synced before the marker is written
            // below the new .quillory entry.
            if (fs.makeFolder(journal.saveFolder() + QStringLiteral("/.quillory"))) {
                fs.syncFolder(journal.saveFolder());
            }
            fs.makeFolder(folder);
            // Each marker gets a fresh UUID name, so markers from separate failures don't
            // overwrite each other.
            const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // The marker holds the event in the journal's own line format, with seq 0 and the
            // firstPrev hash.
            fs.writeFileAtomically(folder + u'/' + name + QStringLiteral(".json"),
                                   eventLine(event, 0, firstPrev()));
        } catch (const std::exception& markerError) {
            platform::logLine(QStringLiteral("記録を保留できませんでした: ") +
                              platform::errorText(markerError));
        }
        // The append's exception is rethrown even after the marker is kept, so callers still learn
        // that the journal missed the event.
        throw;
    }
}

void recordFiledNow(const FiledReceiptFacts& facts, const QString& person,
                    std::shared_ptr<filing::FileSystem> fs) {
    Journal journal(facts.saveFolder, fs);
    appendOrKeepPending(journal, filedEvent(facts, person, *fs));
}

void recordUndoneNow(const QString& saveFolder, const QString& filedPath, const QString& sourcePath,
                     const QString& person, std::shared_ptr<filing::FileSystem> fs) {
    Journal journal(saveFolder, fs);
    const QString relative = relativeToSaveFolder(saveFolder, filedPath);
    ReceiptValues before;
    bool known = false;
    try {
        // All entries are scanned and the last non-undone event whose after names this path wins,
        // so a receipt filed then corrected gives its corrected values.
        for (const JournalEntry& entry : journal.read().entries) {
            const Event& event = entry.event;
            if (event.after && event.after->path == relative && event.kind != EventKind::Undone) {
                before = *event.after;
                known = true;
            }
        }
    } catch (const std::exception&) {
        known = false;  // an unreadable journal: the values come from the name
    }
    // Without a journal match only the path and the name's values are known; sha256, the
    // registration number and taxes stay empty.
    if (!known) {
        before.path = relative;
        if (const auto filed = reading::readFiledName(relative.section(u'/', -1))) {
            before.date = filed->date;
            before.amount = filed->amount;
            before.vendor = filed->vendor;
            before.memo = filed->memo;
        }
    }
    Event event;
    event.kind = EventKind::Undone;
    event.at = QDateTime::currentDateTimeUtc();
    event.person = person;
    event.before = before;
    event.sourcePath = sourcePath;
    appendOrKeepPending(journal, event);
}

QCoro::Task<QString> personFromPreferences(platform::Preferences& preferences) {
    std::optional<QString> name;
    // A preference that can't be read counts as unset, so recordedPerson falls back to the system
    // account instead of the record failing.
    try {
        name = co_await preferences.read(QString::fromUtf16(personPreferenceKey));
    } catch (const std::exception&) {
        name.reset();
    }
    co_return recordedPerson(name);
}

namespace {

QString failureText(const std::exception& error) {
    return QStringLiteral("記録ファイルに書き込めませんでした (次の起動時に記録します): ") +
           platform::errorText(error);
}

}  // namespace

QCoro::Task<QString> recordFiled(FiledReceiptFacts facts, platform::Preferences& preferences,
                                 std::shared_ptr<filing::FileSystem> fs) {
    const QString person = co_await personFromPreferences(preferences);
    // The lambda captures copies of the facts, the person and the shared pointer, so the work does
    // not refer to the coroutine's locals.
    const auto work = [facts, person, fs] { recordFiledNow(facts, person, fs); };
    try {
        co_await filing::onWorker(work);
    } catch (const std::exception& error) {
        // The failure becomes the user's text; the receipt stays filed and appendOrKeepPending has
        // already tried to keep the event pending.
        co_return failureText(error);
    }
    // An empty answer means the event was appended.
    co_return QString();
}

QCoro::Task<QString> recordUndone(QString saveFolder, QString filedPath, QString sourcePath,
                                  platform::Preferences& preferences,
                                  std::shared_ptr<filing::FileSystem> fs) {
    const QString person = co_await personFromPreferences(preferences);
    const auto work = [saveFolder, filedPath, sourcePath, person, fs] {
        recordUndoneNow(saveFolder, filedPath, sourcePath, person, fs);
    };
    try {
        co_await filing::onWorker(work);
    } catch (const std::exception& error) {
        co_return failureText(error);
    }
    co_return QString();
}

}  // namespace quillory::journal
