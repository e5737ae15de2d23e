#pragma once
// What the receipt screen's state asks of the window it is shown in: message bars, the
// save-folder dialogs, the vendor picker, the duplicate question, the settings page and the
// first frame.

#include "archive/duplicates.h"
#include "ui/message_bar.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace quillory::screen {

class ReceiptUi : public ui::Messenger {
public:
    // The first-run prompt: true when the user pressed "フォルダを選ぶ", false when it was
    // closed without a choice (the app then runs without a save folder).
    virtual QCoro::Task<bool> showFirstRunFolderDialog() = 0;
    // The change prompt: true only when the user pressed "フォルダを選ぶ".
    virtual QCoro::Task<bool> askChangeFolder() = 0;
    // The vendor picker over the screen; nullopt when closed without a choice.
    virtual QCoro::Task<std::optional<QString>> pickVendor(
        QList<QPair<QString, qint64>> vendorCounts) = 0;
    // Asks for the password of the protected PDF `fileName`; `wrongBefore` says the last one
    // was refused. nullopt when the user cancels.
    virtual QCoro::Task<std::optional<QString>> askPassword(QString fileName, bool wrongBefore) = 0;
    // Asks whether to file a receipt although `found` is filed already; true only for
    // "それでも保存する".
    virtual QCoro::Task<bool> askFileDuplicate(archive::DuplicateCheck found) = 0;
    // Shows the settings page above the receipt screen; does not wait for it.
    virtual void openSettings() = 0;
    // Runs `callback` once after the screen's first frame has been drawn.
    virtual void afterFirstFrame(std::function<void()> callback) = 0;
};

}  // namespace quillory::screen
