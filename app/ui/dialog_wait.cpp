#include "dialog_wait.h"

#include <QCoro/QCoroSignal>

namespace quillory::ui {

DialogEndWatcher::DialogEndWatcher(QDialog* dialog) {
    connect(dialog, &QDialog::finished, this, &DialogEndWatcher::end);
    connect(dialog, &QObject::destroyed, this, [this] { end(kDialogDestroyed); });
}

void DialogEndWatcher::end(int result) {
    // A dialog deleted on close first finishes and is then destroyed: report only the first.
    if (ended_) {
        return;
    }
    ended_ = true;
    Q_EMIT ended(result);
}

QCoro::Task<int> openAndWait(QPointer<QDialog> dialog) {
    if (!dialog) {
        co_return kDialogDestroyed;
    }
    DialogEndWatcher watcher(dialog.data());
    dialog->open();
    const std::optional<int> result = co_await qCoro(&watcher, &DialogEndWatcher::ended);
    co_return result.value_or(kDialogDestroyed);
}

}  // namespace quillory::ui
