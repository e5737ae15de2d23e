/*
 * Brings a save folder's journal up to date when the folder is opened, then reports what the
 * journal cannot explain. openJournal first appends events still held as pending marker files,
 * skipping those already in the chain, and deletes the markers. It then either creates a first
 * journal recording each receipt file as found, or compares the filed state with the files on
 * disk: it appends events for finished recovered moves and lists the rest as found outside or
 * missing. startReportText and foundOutside turn the report into text and paths, and acceptFound
 * appends found events for the paths the user accepts.
 */
#include "journal_start.h"

#include "filing/worker.h"
#include "journal_chain.h"
#include "journal_filing.h"
#include "journal_verify.h"

#include <algorithm>
#include <set>

namespace quillory::journal {

namespace {

// Only `after` is set and the kind is Found, so filedState later counts the path as filed; the
// time is the current UTC time, not the file's.
Event foundEvent(ReceiptValues values, const QString& person) {
    Event event;
    event.kind = EventKind::Found;
    event.at = QDateTime::currentDateTimeUtc();
    event.person = person;
    event.after = std::move(values);
    return event;
}

// Equality ignores person, hashes and every other value: kind, timestamp and the two paths decide.
// A missing side compares as an empty path.
bool sameEvent(const Event& a, const Event& b) {
    const auto path = [](const std::optional<ReceiptValues>& values) {
        return values ? values->path : QString();
    };
    return a.kind == b.kind && a.at == b.at && path(a.before) == path(b.before) &&
           path(a.after) == path(b.after);
}

// The events kept pending, oldest first, and their markers.
struct Pending {
    // Sorted by `at`, oldest first.
    std::vector<Event> events;
    // Paths of every parsed marker in folder order; after the sort they no longer line up with
    // `events`, which is fine because openJournal removes them all.
    QStringList markers;
};

// A `.json` file that parseEventLine rejects contributes neither an event nor a marker, so
// openJournal leaves that file in place.
Pending readPending(const QString& saveFolder, const filing::FileSystem& fs) {
    Pending pending;
    const QString folder = pendingFolder(saveFolder);
    for (const QString& name : fs.folderEntries(folder)) {
        if (!name.endsWith(QStringLiteral(".json"))) {
            continue;  // a marker's temporary while it was written
        }
        const QString path = folder + u'/' + name;
        const QByteArray bytes = fs.readFile(path).trimmed();
        if (const auto parsed = parseEventLine(bytes)) {
            pending.events.push_back(parsed->event);
            pending.markers.append(path);
        }
    }
    // stable_sort keeps folder order among events with equal timestamps, so the append order is
    // deterministic.
    std::stable_sort(pending.events.begin(), pending.events.end(),
                     [](const Event& a, const Event& b) { return a.at < b.at; });
    return pending;
}

}  // namespace

// Progress fires every 32 files and on the last one: 70 files give calls at 32, 64 and 70, while
// an empty folder gives none.
int createFirstJournal(Journal& journal, const QString& person, const Progress& progress) {
    filing::FileSystem& fs = journal.fileSystem();
    const QStringList files = receiptFiles(journal.saveFolder(), fs);
    std::vector<Event> events;
    events.reserve(std::size_t(files.size()));
    int done = 0;
    for (const QString& path : files) {
        events.push_back(foundEvent(valuesFromFile(journal.saveFolder(), path, fs), person));
        if (progress && (++done % 32 == 0 || done == files.size())) {
            progress(done, int(files.size()));
        }
    }
    if (events.empty()) {
        // An empty journal still marks the folder as journalled from now on.
        const QString folder = journal.saveFolder() + QStringLiteral("/.quillory");
        // The save folder is synced only after .quillory was made, so the new folder entry
        // survives a crash.
        if (fs.makeFolder(folder)) {
            fs.syncFolder(journal.saveFolder());
        }
        // Appending no bytes still leaves a journal file in place, so the folder counts as
        // journalled although it holds no events.
        fs.appendDurably(journalPath(journal.saveFolder()), QByteArray());
        return 0;
    }
    // All found events go in one append.
    journal.append(events);
    return int(events.size());
}

StartReport openJournal(Journal& journal, const std::vector<filing::RecoveredMove>& recovered,
                        const QString& person, const Progress& progress) {
    StartReport report;
    filing::FileSystem& fs = journal.fileSystem();
    const QString& saveFolder = journal.saveFolder();

    // Events a failed append left pending: recorded now, unless the append did happen.
    ReadResult read = journal.read();
    // The journal is read before the replay so that pending events already written by an
    // interrupted append can be recognised.
    const Pending pending = readPending(saveFolder, fs);
    if (!pending.events.empty()) {
        std::vector<Event> missing;
        for (const Event& event : pending.events) {
            // Linear search per pending event: the cost grows as pending events × journal entries.
            const bool there = std::any_of(
                read.entries.begin(), read.entries.end(),
                [&](const JournalEntry& entry) { return sameEvent(entry.event, event); });
            if (!there) {
                missing.push_back(event);
                // Undone events carry only `before`, so the path comes from `after` when it is
                // set, else from `before`.
                const ReceiptValues& values = event.after ? *event.after : *event.before;
                report.files.push_back(
                    {StartFinding::State::Recorded, values.path,
                     QStringLiteral("保留していた記録を書き込みました: ") + values.path});
            }
        }
        // Appending before removing the markers matters: a crash in between leaves markers whose
        // events sameEvent then finds in the chain, whereas the reverse order could lose them.
        journal.append(missing);
        for (const QString& marker : pending.markers) {
            fs.removeFile(marker);
        }
        fs.syncFolder(pendingFolder(saveFolder));
        // Re-read so the filed state below includes the events just appended.
        read = journal.read();
    }

    // With no journal, recovered moves are not considered: every present file is recorded as found
    // anyway.
    if (!read.exists) {
        report.createdJournal = true;
        report.foundAtCreation = createFirstJournal(journal, person, progress);
        report.problems = journal.read().problems;
        return report;
    }
    report.problems = read.problems;

    const std::map<QString, ReceiptValues> state = filedState(read.entries);
    const QStringList files = receiptFiles(saveFolder, fs);
    const std::set<QString> present(files.begin(), files.end());
    std::vector<Event> explained;
    for (const filing::RecoveredMove& move : recovered) {
        // Only moves that finished changed the disk; other outcomes are ignored.
        if (move.outcome != filing::RecoveredMove::Outcome::Finished) {
            continue;
        }
        if (move.kind == filing::MoveRecord::Kind::Filing) {
            const QString relative = relativeToSaveFolder(saveFolder, move.target);
            // A Filed event is added only when the target lies in the save folder, exists now and
            // is not already filed, so a move already journalled is not recorded twice.
            if (!relative.isEmpty() && present.contains(relative) && !state.contains(relative)) {
                Event event;
                event.kind = EventKind::Filed;
                event.at = QDateTime::currentDateTimeUtc();
                event.person = person;
                event.after = valuesFromFile(saveFolder, relative, fs);
                event.sourcePath = move.source;
                explained.push_back(event);
                report.files.push_back(
                    {StartFinding::State::Recorded, relative,
                     QStringLiteral("中断された保存を記録しました: ") + relative});
            }
        } else {
            // Every non-filing move is treated as an undo: its source must be filed in the journal
            // and now gone from disk.
            const QString relative = relativeToSaveFolder(saveFolder, move.source);
            if (const auto known = state.find(relative);
                known != state.end() && !present.contains(relative)) {
                Event event;
                event.kind = EventKind::Undone;
                event.at = QDateTime::currentDateTimeUtc();
                event.person = person;
                event.before = known->second;
                // For an undo the file went to the move's target, so that becomes sourcePath.
                event.sourcePath = move.target;
                explained.push_back(event);
                report.files.push_back(
                    {StartFinding::State::Recorded, relative,
                     QStringLiteral("中断された取り消しを記録しました: ") + relative});
            }
        }
    }
    // `state` is not rebuilt after this append, so the `recorded` set below stands in for the new
    // events.
    journal.append(explained);

    // Without this set a just-filed target would be reported as FoundOutside and a just-undone
    // file as Missing.
    std::set<QString> recorded;
    for (const Event& event : explained) {
        recorded.insert(event.after ? event.after->path : event.before->path);
    }
    for (const QString& path : files) {
        if (!state.contains(path) && !recorded.contains(path)) {
            report.files.push_back({StartFinding::State::FoundOutside, path,
                                    QStringLiteral("記録にないファイルがあります: ") + path});
        }
    }
    for (const auto& [path, values] : state) {
        if (!present.contains(path) && !recorded.contains(path)) {
            report.files.push_back({StartFinding::State::Missing, path,
                                    QStringLiteral("記録されたファイルがありません: ") + path});
        }
    }
    return report;
}

// Arguments are taken by value because the coroutine outlives the caller's frame, and the lambda
// copies them to the worker. `preferences` is a reference and must stay alive until the person has
// been read.
QCoro::Task<StartReport> openJournalInBackground(QString saveFolder,
                                                 std::vector<filing::RecoveredMove> recovered,
                                                 platform::Preferences& preferences,
                                                 std::shared_ptr<filing::FileSystem> fs,
                                                 Progress progress) {
    const QString person = co_await personFromPreferences(preferences);
    const auto work = [saveFolder, recovered, person, fs, progress] {
        // The Journal is built on the worker, so its file access happens off the calling thread.
        Journal journal(saveFolder, fs);
        return openJournal(journal, recovered, person, progress);
    };
    co_return co_await filing::onWorker(work);
}

QString startReportText(const StartReport& report) {
    QStringList lines;
    // The creation line appears only when files were found; then come chain problems, then
    // findings in report order, and an empty report gives "".
    if (report.createdJournal && report.foundAtCreation > 0) {
        lines << QStringLiteral("記録ファイルを作成し、保存済みの %1 件のファイルを記録しました")
                     .arg(report.foundAtCreation);
    }
    for (const JournalProblem& problem : report.problems) {
        lines << QStringLiteral("記録ファイルの問題: ") + problem.what;
    }
    for (const StartFinding& file : report.files) {
        lines << file.what;
    }
    return lines.join(u'\n');
}

QStringList foundOutside(const StartReport& report) {
    QStringList paths;
    for (const StartFinding& file : report.files) {
        if (file.state == StartFinding::State::FoundOutside) {
            paths << file.path;
        }
    }
    return paths;
}

// Values are read from each file as it is now, and all accepted paths go into one append.
void acceptFound(Journal& journal, const QStringList& paths, const QString& person) {
    std::vector<Event> events;
    for (const QString& path : paths) {
        events.push_back(
            foundEvent(valuesFromFile(journal.saveFolder(), path, journal.fileSystem()), person));
    }
    journal.append(events);
}

}  // namespace quillory::journal
