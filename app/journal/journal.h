#pragma once
// A save folder's journal: {save}/.quillory/journal.jsonl, one JSON line per event, appended
// only, each line holding the SHA-256 of the line before it, so that a changed, removed,
// reordered or inserted line shows.

#include "filing/file_system.h"
#include "journal/journal_event.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <memory>
#include <vector>

namespace quillory::journal {

// {save}/.quillory/journal.jsonl
QString journalPath(const QString& saveFolder);
// {save}/.quillory/journal.lock: held while a line is appended, by every instance and machine.
QString journalLockPath(const QString& saveFolder);
// {save}/.quillory/取消済み: where withdrawn receipts are kept.
QString withdrawnFolder(const QString& saveFolder);
// The journal's folder-relative name of withdrawn receipts: ".quillory/取消済み".
QString withdrawnFolderRelative();

// An event as read back: where it stands in the file and its sequence number.
struct JournalEntry {
    int line = 0;  // 1-based line number in the file
    qint64 seq = 0;
    Event event;
};

// Something wrong in the file, named by its line.
struct JournalProblem {
    enum class Kind {
        Changed,       // the line's bytes are not those the next line chained to
        Removed,       // lines are missing before this one (sequence numbers skipped)
        Reordered,     // the line stands out of its sequence order
        Inserted,      // the line is not part of the chain (a repeated or foreign line)
        Unreadable,    // a whole line that is not an event
        TornLastLine,  // the last line ends without its newline or is cut short (a crash mid-write)
    };
    Kind kind = Kind::Changed;
    int line = 0;  // 1-based
    QString what;  // a sentence that names the line and what is wrong with it
    friend bool operator==(const JournalProblem&, const JournalProblem&) = default;
};

// Torn bytes a later append found at the end of the file and recorded (the line after them
// holds their SHA-256): kept in the file, reported here, no longer a problem of the chain.
struct RecordedTornLine {
    int line = 0;
    QString sha256;
};

struct ReadResult {
    bool exists = false;  // false: the folder has no journal yet
    std::vector<JournalEntry> entries;
    std::vector<JournalProblem> problems;
    std::vector<RecordedTornLine> recordedTornLines;
    bool whole() const { return problems.empty(); }
};

// Reads the journal's bytes and checks the chain (pure; journal_chain.h holds the line format).
ReadResult readJournalBytes(const QByteArray& bytes);

// One save folder's journal.
class Journal {
public:
    Journal(QString saveFolder, std::shared_ptr<filing::FileSystem> fileSystem);

    const QString& saveFolder() const { return saveFolder_; }
    filing::FileSystem& fileSystem() const { return *fileSystem_; }
    bool exists() const;

    // Appends `event` under the journal's lock (between processes and machines sharing the
    // folder), chained to the last whole line read under that lock, then written and flushed
    // (fsync) before it returns. Torn bytes at the end are kept: the new line starts on a line
    // of its own and records their SHA-256. Makes `.quillory` when missing. Throws
    // platform::Error (the lock not had within `lockTimeout`, a refused write). Blocking: call
    // it on a worker.
    void append(const Event& event);
    void append(const std::vector<Event>& events);

    // The events and any problem; an absent journal reads as no events (exists == false).
    ReadResult read() const;

    std::chrono::milliseconds lockTimeout{10000};

private:
    QString saveFolder_;
    std::shared_ptr<filing::FileSystem> fileSystem_;
};

}  // namespace quillory::journal
