#pragma once
// What the journal does when a save folder is opened: a folder without a journal gets its first
// one (every filed PDF recorded as found, with its hash), pending events are appended, files
// explained by a finished move are recorded, and what nothing explains is reported for the
// user to accept.

#include "filing/file_system.h"
#include "filing/move_recovery.h"
#include "journal/journal.h"

#include "platform/preferences.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace quillory::journal {

// Called with the files done so far and their count.
using Progress = std::function<void(int done, int total)>;

// A folder without a journal: records every receipt file ({YYYY}/{MM}/) as "found" with its
// hash, in one append. Returns how many were recorded. Blocking: call it on a worker.
int createFirstJournal(Journal& journal, const QString& person, const Progress& progress = {});

// What the start found for one file.
struct StartFinding {
    enum class State {
        Recorded,      // an event kept pending, or a finished move, now recorded
        FoundOutside,  // a receipt file nothing explains: to accept as "found"
        Missing,       // the journal says filed, the file is gone
    };
    State state = State::Recorded;
    QString path;  // folder-relative
    QString what;  // a Japanese sentence for the user
};

struct StartReport {
    bool createdJournal = false;
    int foundAtCreation = 0;
    std::vector<StartFinding> files;
    std::vector<JournalProblem> problems;  // the chain's, as read
};

// Runs at the opening of a save folder, after the moves were recovered (`recovered`): the
// first journal when there is none, then pending events appended, files that a finished move
// explains recorded as filed, the others reported. Blocking: call it on a worker.
StartReport openJournal(Journal& journal, const std::vector<filing::RecoveredMove>& recovered,
                        const QString& person, const Progress& progress = {});

// openJournal on a worker for the screen that opens `saveFolder`, the person read from the
// preferences. `progress` is called on the worker.
QCoro::Task<StartReport> openJournalInBackground(QString saveFolder,
                                                 std::vector<filing::RecoveredMove> recovered,
                                                 platform::Preferences& preferences,
                                                 std::shared_ptr<filing::FileSystem> fs,
                                                 Progress progress);

// What the start found, for the user: one sentence a line ("" when nothing is worth saying).
QString startReportText(const StartReport& report);

// The folder-relative paths the start found outside the app.
QStringList foundOutside(const StartReport& report);

// Records the files the user accepted (folder-relative) as "found".
void acceptFound(Journal& journal, const QStringList& paths, const QString& person);

}  // namespace quillory::journal
