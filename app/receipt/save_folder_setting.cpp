/*
 * Holds the receipt screen's save folder and drives each asynchronous step around it through
 * FilingService. This covers restoring it at start, recovering interrupted moves, opening the
 * folder's journal, asking for a folder and showing it in the file manager. Each coroutine keeps a
 * QPointer to itself and checks it after a co_await, because the setting may be destroyed while
 * the coroutine is suspended. It also takes a local copy of filing_, so later calls don't go
 * through a destroyed member. Results reach the user as ReceiptUi message bars, and changed() is
 * emitted each time folder_ takes a new value.
 */
#include "save_folder_setting.h"

#include "filing/folder_shown_message.h"
#include "filing/worker.h"
#include "journal/journal_filing.h"
#include "journal/journal_start.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/log_failures.h"
#include "receipt_messages.h"
#include "receipt_ui.h"

#include <QPointer>

namespace quillory::screen {

SaveFolderSetting::SaveFolderSetting(ReceiptUi& ui, platform::Platform& platform,
                                     filing::FilingService filing, QObject* parent)
    : QObject(parent), ui_(ui), platform_(platform), filing_(std::move(filing)) {}

// The QPointer makes the returned action do nothing once this setting is gone, so a message bar
// that outlives it can still hold the action.
std::function<void()> SaveFolderSetting::changeAction() {
    return [self = QPointer<SaveFolderSetting>(this)] {
        if (self) {
            self->change();
        }
    };
}

QCoro::Task<void> SaveFolderSetting::restore() {
    QPointer<SaveFolderSetting> self(this);
    const std::optional<filing::SaveFolder> folder = co_await filing_.restoreSaveFolder();
    if (!self) {
        co_return;
    }
    // Recovery runs only for a restored folder, after changed() has told the screen about it.
    if (folder) {
        folder_ = *folder;
        Q_EMIT changed();
        co_await recoverInterruptedMoves();
        co_return;
    }
    // The first run: ask for a folder once the screen has been drawn.
    ui_.afterFirstFrame([self] {
        if (self) {
            // Started without being awaited; any failure of the task goes to logFailures.
            platform::logFailures(self->ask(true));
        }
    });
}

QCoro::Task<void> SaveFolderSetting::recoverInterruptedMoves() {
    QPointer<SaveFolderSetting> self(this);
    const filing::FilingService filing = filing_;
    std::vector<filing::RecoveredMove> recovered;
    try {
        recovered = co_await filing.recoverMoves(folder_);
    } catch (const filing::SaveFolderMissingError& error) {
        platform::logLine(error.message());
        if (self) {
            showLastingError(ui_, error.message(), changeAction());
        }
        co_return;
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("中断された移動の確認エラー: ") +
                          platform::errorText(error));
        co_return;
    }
    if (!self) {
        co_return;
    }
    QStringList lines;
    for (const filing::RecoveredMove& move : recovered) {
        lines << filing::recoveredMoveText(move);
    }
    // The journal of the folder: made the first time (every filed file recorded, which takes a
    // while on a large folder), then told what the moves and a failed record left.
    std::optional<journal::StartReport> report;
    try {
        const QString folder = co_await filing.requireSaveFolder(folder_);
        if (!self) {
            co_return;
        }
        const QPointer<SaveFolderSetting> progressTarget(this);
        // The callback captures its own guard, because it runs on a worker after this frame may
        // have moved on.
        const journal::Progress progress = [progressTarget](int done, int total) {
            // Called on the worker: the bar is updated on the screen's thread, every 10 %.
            if (total < 200 || (done * 10 / total) == ((done - 32) * 10 / total)) {
                return;
            }
            // Queued, so the bar is touched on the setting's thread; the guard is checked again
            // there because the setting may be gone by then.
            QMetaObject::invokeMethod(
                progressTarget.data(),
                [progressTarget, done, total] {
                    if (progressTarget) {
                        showPlain(progressTarget->ui_,
                                  QStringLiteral("記録ファイルを作成しています… %1 / %2 件")
                                      .arg(done)
                                      .arg(total),
                                  std::chrono::seconds(30));
                    }
                },
                Qt::QueuedConnection);
        };
        report = co_await journal::openJournalInBackground(
            folder, recovered, *platform_.preferences, filing_.fileSystem(), progress);
    } catch (const std::exception& error) {
        const QString text =
            QStringLiteral("記録ファイルを確認できませんでした: ") + platform::errorText(error);
        platform::logLine(text);
        lines << text;
    }
    if (!self) {
        co_return;
    }
    if (report) {
        if (const QString text = journal::startReportText(*report); !text.isEmpty()) {
            lines << text;
        }
    }
    // With no recovered move, no journal message and no error, no bar appears.
    if (lines.isEmpty()) {
        co_return;
    }
    ui::MessageBar bar;
    bar.text = lines.join(u'\n');
    // This bar gets no duration, unlike the timed plain messages elsewhere here.
    bar.duration = std::nullopt;
    const QStringList outside = report ? journal::foundOutside(*report) : QStringList();
    // The "記録する" action is offered only when the journal report found files outside the app.
    if (!outside.isEmpty()) {
        bar.actionLabel = QStringLiteral("記録する");
        bar.action = [self, outside] {
            if (self) {
                platform::logFailures(self->acceptFoundFiles(outside));
            }
        };
    }
    ui_.showMessage(bar);
}

QCoro::Task<void> SaveFolderSetting::acceptFoundFiles(QStringList paths) {
    QPointer<SaveFolderSetting> self(this);
    const filing::FilingService filing = filing_;
    try {
        const QString folder = co_await filing.requireSaveFolder(folder_);
        const QString person = co_await journal::personFromPreferences(*platform_.preferences);
        const std::shared_ptr<filing::FileSystem> fs = filing.fileSystem();
        // The lambda holds copies of everything it needs and opens its own Journal, because it
        // runs on a worker.
        const auto work = [folder, paths, person, fs] {
            journal::Journal journal(folder, fs);
            journal::acceptFound(journal, paths, person);
        };
        co_await filing::onWorker(work);
    } catch (const std::exception& error) {
        if (self) {
            showLastingError(ui_,
                             QStringLiteral("記録できませんでした: ") + platform::errorText(error));
        }
        co_return;
    }
    // The count is the number of accepted paths: three files give "3 件のファイルを記録しました".
    if (self) {
        showPlain(ui_, QStringLiteral("%1 件のファイルを記録しました").arg(paths.size()),
                  std::chrono::seconds(4));
    }
}

void SaveFolderSetting::change() {
    platform::logFailures(ask(false));
}

QCoro::Task<void> SaveFolderSetting::ask(bool firstRun) {
    QPointer<SaveFolderSetting> self(this);
    // The prompts belong to the window, which outlives this setting.
    ReceiptUi& ui = ui_;
    // On the first run the first-run dialog asks; otherwise the change prompt does. Declining
    // either ends here.
    const bool choose =
        firstRun ? co_await ui.showFirstRunFolderDialog() : co_await ui.askChangeFolder();
    if (!choose || !self) {
        co_return;
    }
    const filing::FilingService filing = filing_;
    std::optional<filing::SaveFolder> chosen;
    try {
        chosen = co_await filing.chooseSaveFolder();
    } catch (const std::exception& error) {
        if (self) {
            ui::MessageBar bar;
            bar.text =
                QStringLiteral("フォルダ選択でエラーが発生しました: ") + platform::errorText(error);
            // A selection error is shown on a bar, and the folder stays as it was.
            ui_.showMessage(bar);
        }
        co_return;
    }
    if (!self || !chosen) {
        co_return;  // the app goes on as it was (without a folder on the first run)
    }
    folder_ = *chosen;
    // Emitted before the folder is remembered, so the screen shows the new folder while that call
    // is still pending.
    Q_EMIT changed();
    co_await filing.rememberSaveFolder(*chosen);
}

void SaveFolderSetting::show() {
    // Does nothing without a folder; open checks this too, because callers may call it directly.
    if (!folder_.path.isEmpty()) {
        platform::logFailures(open(QString()));
    }
}

QCoro::Task<void> SaveFolderSetting::open(QString subPath) {
    if (folder_.path.isEmpty()) {
        co_return;
    }
    QPointer<SaveFolderSetting> self(this);
    const filing::FilingService filing = filing_;
    const filing::FolderShown shown = co_await filing.showSaveFolder(folder_, subPath);
    if (!self) {
        co_return;
    }
    if (!shown.error.isEmpty()) {
        platform::logLine(QStringLiteral("フォルダを開くコマンドを起動できません: ") + shown.error);
    }
    // The message names the folder actually asked for: folder /home/u/r and subPath "sub" give
    // "/home/u/r/sub".
    const QString folder = subPath.isEmpty() ? folder_.path : folder_.path + u'/' + subPath;
    if (const std::optional<filing::PlainMessage> message =
            filing::folderShownMessage(shown, folder)) {
        showPlain(ui_, message->text, message->duration);
    }
}

}  // namespace quillory::screen
