/*
 * Keeps waiting paths in one list. putFirst moves paths to the front without duplicates, takeNext
 * pops the head, and remove drops every copy of a path.
 */
#include "receipt_queue.h"

namespace quillory::screen {

void ReceiptQueue::putFirst(const QStringList& paths) {
    for (const QString& path : paths) {
        waiting_.removeAll(path);
    }
    // Example: putFirst([b,a,b]) on [a,c] first leaves [c], then builds ahead=[b,a], giving
    // [b,a,c].
    QStringList ahead;
    for (const QString& path : paths) {
        if (!ahead.contains(path)) {
            ahead.append(path);
        }
    }
    waiting_ = ahead + waiting_;
}

std::optional<QString> ReceiptQueue::takeNext() {
    if (waiting_.isEmpty()) {
        return std::nullopt;
    }
    return waiting_.takeFirst();
}

bool ReceiptQueue::remove(const QString& path) {
    return waiting_.removeAll(path) > 0;
}

}  // namespace quillory::screen
