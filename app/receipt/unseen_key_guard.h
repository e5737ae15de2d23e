#pragma once
// Keeps keys pressed before a question could be seen from answering it: a held or fast
// Ctrl+Enter meant for the form must not press a button of the dialog that just opened.

#include <QObject>
#include <chrono>

class QWidget;

namespace quillory::screen {

class UnseenKeyGuard : public QObject {
    Q_OBJECT
public:
    // How long after the dialog is shown keys are still taken for ones meant for what was
    // under it.
    static constexpr std::chrono::milliseconds kSettleTime{300};

    // Watches `dialog` and every button on it now; owned by the dialog.
    explicit UnseenKeyGuard(QWidget* dialog);

    // Keys answer the dialog: it has been on view for kSettleTime. Escape (the safe answer) and
    // keys that are not repeats of a held one always do.
    bool isSettled() const { return settled_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool settled_ = false;
    bool timing_ = false;
};

}  // namespace quillory::screen
