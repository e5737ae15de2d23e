#pragma once
// The receipts waiting to be read after the one on screen, in the order they will be read.
// It lives in memory only: nothing happens to the files until each is confirmed.

#include <QStringList>
#include <optional>

namespace quillory::screen {

class ReceiptQueue {
public:
    const QStringList& waiting() const { return waiting_; }
    qsizetype size() const { return waiting_.size(); }
    bool isEmpty() const { return waiting_.isEmpty(); }

    // Puts `paths` before those waiting, in their order; a path already waiting moves there.
    void putFirst(const QStringList& paths);
    // The next path, taken out; nullopt when none waits.
    std::optional<QString> takeNext();
    // Takes `path` out; false when it was not waiting.
    bool remove(const QString& path);

private:
    QStringList waiting_;
};

}  // namespace quillory::screen
