/*
 * Opens the dialog and resumes when the waiter's ended signal fires, whether from finishing or
 * destruction; a null dialog gives kDestroyed at once.
 */
#include "dialog_waiter.h"

namespace quillory::vendors {

QCoro::Task<int> openAndWait(QPointer<QDialog> dialog) {
    if (!dialog) {
        co_return DialogWaiter::kDestroyed;
    }
    DialogWaiter waiter(dialog);
    dialog->open();
    const std::optional<int> result = co_await qCoro(&waiter, &DialogWaiter::ended);
    co_return result.value_or(DialogWaiter::kDestroyed);
}

}  // namespace quillory::vendors
