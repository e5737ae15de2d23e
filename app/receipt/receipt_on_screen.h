#pragma once
// The receipt the screen shows, as one value: taken in, it is read (or fails to be), then
// filled in and filed, skipped or replaced by the next one.

#include <QString>
#include <QStringList>

namespace quillory::screen {

struct ReceiptOnScreen {
    QString path;
    // From a batch: superseded before it is filed, it waits again.
    bool queued = false;
    // Its read failed: it stays on view until skipped, with nothing to file.
    bool failed = false;
    // The password that opened it, kept in memory only while it is shown (the preview opens
    // the file again); never logged or stored.
    QString password;
    // Its registration numbers: filing it teaches them its vendor.
    QStringList registrationNumbers;

    // It can be filed: read, or being read.
    bool fileable() const { return !failed; }
};

}  // namespace quillory::screen
