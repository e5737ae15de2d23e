#pragma once
// The receipt screen's save folder: restored at start (with the moves a kill cut short in it
// recovered and its journal opened, made the first time), asked for on the first run or when a
// filing needs one, changed and shown in the file manager on the user's request.

#include "filing/filing_service.h"
#include "platform/platform.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <functional>

namespace quillory::screen {

class ReceiptUi;

class SaveFolderSetting : public QObject {
    Q_OBJECT
public:
    // `ui` and `platform` outlive the setting.
    SaveFolderSetting(ReceiptUi& ui, platform::Platform& platform, filing::FilingService filing,
                      QObject* parent = nullptr);

    // Empty path: none chosen yet.
    const filing::SaveFolder& folder() const { return folder_; }

    // The folder stored by an earlier run, then the recovery of moves cut short in it; without
    // one, the first-run prompt once the screen has been drawn.
    QCoro::Task<void> restore();
    // The first-run prompt or the change prompt, then the folder dialog; a chosen folder is
    // remembered.
    QCoro::Task<void> ask(bool firstRun);
    // The user's requests, started without waiting.
    void change();
    void show();
    // Opens the folder (or `subPath` inside it) in the file manager, saying so when it can't.
    QCoro::Task<void> open(QString subPath);
    // What "変更" on an error bar does: change() while this setting exists.
    std::function<void()> changeAction();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> recoverInterruptedMoves();
    // Records the files the start found outside the app, as the user accepted them.
    QCoro::Task<void> acceptFoundFiles(QStringList paths);

    ReceiptUi& ui_;
    platform::Platform& platform_;
    filing::FilingService filing_;
    filing::SaveFolder folder_;
};

}  // namespace quillory::screen
