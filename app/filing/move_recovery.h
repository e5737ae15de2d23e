#pragma once
// At start: the moves a kill cut short, found through their records and finished or rolled back.

#include "filing/file_system.h"
#include "filing/move_record.h"

#include <QString>
#include <vector>

namespace quillory::filing {

struct RecoveredMove {
    enum class Outcome {
        Finished,    // the file is complete at its target; the source (if still there) removed
        RolledBack,  // the target was incomplete or missing; the source stays as it was
        Unresolved,  // neither a complete source nor a complete target: everything left as found
    };
    Outcome outcome = Outcome::Finished;
    MoveRecord::Kind kind = MoveRecord::Kind::Filing;
    QString source;
    QString target;  // Finished: where the file is now
};

// Goes through every record in `recordFolder` and decides by content (size and SHA-256):
// a complete target wins (leftovers and the source are removed), else a complete source stays
// (the temporary copy and the empty folders the move made are removed), else a complete
// temporary copy is given its final name. Each record is removed once handled. Reads the files:
// run it on a worker. Throws the file system's refusal when it can't go on.
std::vector<RecoveredMove> recoverInterruptedMoves(const QString& recordFolder, FileSystem& fs);

// The Japanese sentence that tells the user what was done, naming the file.
QString recoveredMoveText(const RecoveredMove& move);

}  // namespace quillory::filing
