#pragma once
// The one way the app awaits a dialog: opened with open() (window-modal, no nested event
// loop) and awaited until it finishes or is destroyed, whichever comes first.

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <optional>

namespace quillory::ui {

// Result code reported when the dialog was destroyed before it finished.
inline constexpr int kDialogDestroyed = -1;

// Turns a dialog's end into exactly one `ended` signal. A coroutine that awaited a signal of
// the dialog itself would never resume when the dialog is deleted first (WA_DeleteOnClose, or
// its parent window closing): the queued resumption goes with the deleted sender. This object
// lives in the awaiting coroutine's frame instead.
class DialogEndWatcher : public QObject {
    Q_OBJECT
public:
    explicit DialogEndWatcher(QDialog* dialog);

Q_SIGNALS:
    void ended(int result);

private:
    void end(int result);
    bool ended_ = false;
};

// Opens `dialog` with open() and completes with its result code once it has finished, or
// kDialogDestroyed when it was destroyed first (also when it is null on entry). The dialog is
// not deleted here: callers own it (a parent, WA_DeleteOnClose or deleteLater).
QCoro::Task<int> openAndWait(QPointer<QDialog> dialog);

// Opens `dialog`, waits for it and, when it was accepted, gives what `read` reads off it (a
// getter such as &NameDialog::name); nullopt when it was rejected or destroyed first. The
// dialog is deleted afterwards.
template <typename Dialog, typename Value>
QCoro::Task<std::optional<Value>> acceptedValue(QPointer<Dialog> dialog,
                                                Value (Dialog::*read)() const) {
    const int result = co_await openAndWait(QPointer<QDialog>(dialog.data()));
    // A dialog dies with its parent when the screen that opened it goes first.
    if (!dialog) {
        co_return std::nullopt;
    }
    dialog->deleteLater();
    if (result != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return (dialog.data()->*read)();
}

}  // namespace quillory::ui
