#pragma once
// The check of a save folder against its journal: the chain is whole, every file the journal
// says is filed is there with the same SHA-256, and files added, changed, renamed or removed
// outside the app are each listed with what the journal last knew.

#include "filing/file_system.h"
#include "journal/journal.h"
#include "journal/journal_event.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quillory::journal {

struct Finding {
    enum class Kind {
        NoJournal,   // the folder has no journal
        Chain,       // the journal's own lines (JournalProblem)
        Added,       // a file the journal does not know
        Changed,     // a known file whose bytes differ
        Renamed,     // a known file's bytes under another name, its own name gone
        Removed,     // a known file that is gone
        Unreadable,  // a file that could not be read
    };
    Kind kind = Kind::Added;
    QString path;    // folder-relative: where the file is now (removed: where it was)
    QString sha256;  // the file's hash now; "" when gone or not read
    std::optional<ReceiptValues> known;     // what the journal last knew of it
    std::optional<JournalProblem> problem;  // Chain
    QString what;                           // a sentence for people
};

// "no-journal", "chain", "added", "changed", "renamed", "removed", "unreadable".
QString findingKindName(Finding::Kind kind);

// One compact JSON line (no newline) for a finding: {"kind","path","sha256","what", "line"
// for the chain's, "known": the values the journal last recorded}.
QByteArray findingJson(const Finding& finding);

struct VerifyOptions {
    bool rehash = false;  // hash every file even when its size and mtime are as last seen
    // Called now and then with the files handled so far and their count.
    std::function<void(int done, int total)> progress;
};

// The files the journal says are filed now (folder-relative path → values), from its events.
std::map<QString, ReceiptValues> filedState(const std::vector<JournalEntry>& entries);

// The receipt files of the save folder, folder-relative and sorted: the files in its
// {YYYY}/{MM}/ folders and in the withdrawn folder.
QStringList receiptFiles(const QString& saveFolder, const filing::FileSystem& fs);

// Runs the check; an empty result means all agree. Remembers each file's size, mtime and hash
// in {save}/.quillory/journal-seen.json, so that the next check re-hashes only files whose
// size or mtime changed (or all with `rehash`).
std::vector<Finding> verify(const QString& saveFolder, filing::FileSystem& fs,
                            const VerifyOptions& options = {});

}  // namespace quillory::journal
