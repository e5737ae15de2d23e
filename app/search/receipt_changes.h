#pragma once
// A correction, withdrawal or restoration of a filed receipt from start to end: the file moved
// through the filing layer, the index told of its old and new path, and the journal given the
// event with the values before and after, the reason and the person. The journal learns only
// what has happened: a move that failed records nothing.

#include "archive/archive_index.h"
#include "archive/index_entry.h"
#include "filing/file_system.h"
#include "filing/receipt_relocation.h"
#include "platform/platform.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

namespace quillory::screen {

// What a change needs; the services outlive it.
struct ReceiptChangeContext {
    QString saveFolder;  // as resolved and opened
    std::shared_ptr<filing::FileSystem> fileSystem;
    std::shared_ptr<archive::ArchiveIndex> archive;
    platform::Platform* platform = nullptr;
};

struct ReceiptChanged {
    QString path;            // folder-relative: where the file is now
    QString journalProblem;  // "" when the journal has the event; else what to tell the user
};

// Each throws before anything moves for a missing reason or values the receipt form would
// refuse, and with the move's error when it failed (the file then stays where it was).
QCoro::Task<ReceiptChanged> correctReceipt(ReceiptChangeContext context, archive::IndexEntry entry,
                                           filing::ReceiptNameValues values, QString reason);
QCoro::Task<ReceiptChanged> withdrawReceipt(ReceiptChangeContext context, archive::IndexEntry entry,
                                            QString reason);
// `entry` is a withdrawn receipt: back into the month folder its values before the withdrawal
// say (else its name's date).
QCoro::Task<ReceiptChanged> restoreReceipt(ReceiptChangeContext context, archive::IndexEntry entry,
                                           QString reason);

}  // namespace quillory::screen
