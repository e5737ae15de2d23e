#pragma once
// Awaits the end of a dialog opened with open(), also when the dialog is destroyed first
// (a coroutine awaiting a signal of a destroyed object would never resume).

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QObject>
#include <QPointer>

namespace quillory::vendors {

class DialogWaiter : public QObject {
    Q_OBJECT
public:
    // Result code reported when the dialog was destroyed before it finished.
    static constexpr int kDestroyed = -1;

    explicit DialogWaiter(QDialog* dialog) {
        connect(dialog, &QDialog::finished, this, &DialogWaiter::ended);
        connect(dialog, &QObject::destroyed, this, [this] { Q_EMIT ended(kDestroyed); });
    }

Q_SIGNALS:
    void ended(int result);
};

// Opens `dialog` window-modal with open() and waits until it finishes or is destroyed; gives
// the dialog's result code, or DialogWaiter::kDestroyed.
QCoro::Task<int> openAndWait(QPointer<QDialog> dialog);

}  // namespace quillory::vendors
