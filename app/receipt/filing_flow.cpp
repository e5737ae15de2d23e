#include "filing_flow.h"
#include "filed_index_updates.h"
#include "intake_flow.h"
#include "journal/journal_filing.h"
#include "learned_numbers.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/log_failures.h"
#include "reading/filed_name.h"
#include "receipt_draft.h"
#include "receipt_messages.h"
#include "receipt_ui.h"
#include "save_folder_setting.h"

namespace quillory::screen {

FilingFlow::FilingFlow(ReceiptUi& ui, platform::Platform& platform, filing::FilingService filing,
                       std::shared_ptr<archive::ArchiveIndex> archive, IntakeFlow& intake,
                       SaveFolderSetting& saveFolder, VendorHistoryBook& vendors,
                       ReceiptDraft& draft, QObject* parent)
    : QObject(parent),
      ui_(ui),
      platform_(platform),
      filing_(filing),
      archive_(archive),
      intake_(intake),
      saveFolder_(saveFolder),
      vendors_(vendors),
      draft_(draft),
      undo_(ui, platform, std::move(filing), saveFolder, vendors, std::move(archive)) {
    // Said here, whichever page opened the index: this flow lives as long as the window.
    // Emitted on a worker, so queued to this object's thread.
    if (archive_) {
        connect(
            archive_.get(), &archive::ArchiveIndex::indexRebuilt, this,
            [this] {
                // The index fills again from the save folder by itself; the user learns why it
                // starts over.
                showPlain(ui_, QStringLiteral("検索用の索引が壊れていたため作り直しました"),
                          std::chrono::seconds(4));
            },
            Qt::QueuedConnection);
    }
}

void FilingFlow::confirm() {
    platform::logFailures(confirmAndFile());
}

void FilingFlow::showFilingError(const QString& message, bool offerFolderChange) {
    showLastingError(ui_, message,
                     offerFolderChange ? saveFolder_.changeAction() : std::function<void()>());
}

QCoro::Task<void> FilingFlow::confirmAndFile() {
    const QString source = intake_.currentFilePath();
    if (source.isEmpty() || checkingDuplicates_ || filingRuns_) {
        co_return;
    }
    if (unfinished_ && unfinished_->move.source == source) {
        // This receipt is filed already, its source still there: finish that filing instead.
        co_await settleUnfinished(false);
        co_return;
    }
    // The values as confirmed: a typed date is written back as YYYYMMDD, and nothing is filed
    // while a field holds what can't be (the form disables confirm then, and shows why).
    draft_.finishFields();
    Q_EMIT changed();
    if (const QString problem = draft_.confirmProblem(); !problem.isEmpty()) {
        showFilingError(QStringLiteral("リネーム失敗: ") + problem, false);
        co_return;
    }
    if (saveFolder_.folder().path.isEmpty()) {
        // Asked for now; the receipt and the form stay as they are until a folder is chosen.
        platform::logFailures(saveFolder_.ask(true));
        co_return;
    }
    const filing::ReceiptToFile receipt{source, draft_.suggestedFileName(), draft_.date(),
                                        draft_.registrationNumber(), draft_.taxRates()};
    const QString vendor = draft_.vendor();
    const QStringList numbers =
        intake_.onScreen() ? intake_.onScreen()->registrationNumbers : QStringList();
    platform::logLine(QStringLiteral("=== 確定 ==="));
    platform::logLine(QStringLiteral("日付: ") + receipt.date);
    platform::logLine(QStringLiteral("金額: ") + draft_.amount());
    platform::logLine(QStringLiteral("取引先: ") + vendor);
    platform::logLine(QStringLiteral("ファイル名: ") + receipt.fileName);

    // What can be refused without waiting is refused before anything waits; the user keeps the
    // receipt and every field as typed and can correct them.
    if (!saveFolder_.folder().path.isEmpty()) {
        try {
            filing::FilingService::checkBeforeFiling(receipt);
        } catch (const std::exception& error) {
            showFilingError(QStringLiteral("リネーム失敗: ") + platform::errorText(error), false);
            co_return;
        }
    }
    QPointer<FilingFlow> self(this);
    // A named value: g++ 12 destroys a braced temporary in a co_await expression twice.
    const archive::ReceiptKeys keys{receipt.date, draft_.amount(), vendor};
    const bool goOn = co_await passesDuplicateCheck(receipt, keys);
    if (!self || !goOn) {
        co_return;
    }
    if (saveFolder_.folder().path.isEmpty()) {
        showFilingError(QStringLiteral("保存先フォルダが設定されていません"), true);
        co_return;
    }

    // The receipt stays on screen until its file is in place; the guard holds off a second
    // press meanwhile (during the duplicate check, checkingDuplicates_ does). The values were
    // taken above: a receipt read while this one is filed does not steer it.
    const quint64 generation = intake_.generation();
    filingRuns_ = true;
    // A new filing ends what the last one could take back.
    undo_.clear();
    intake_.splits().forgetPutAway();
    const filing::FilingService filing = filing_;
    std::optional<filing::FiledReceipt> filed;
    try {
        filed = co_await filing.fileReceipt(receipt, saveFolder_.folder());
    } catch (const filing::FilingUnfinishedError& error) {
        if (self) {
            filingRuns_ = false;
            unfinished_ =
                UnfinishedFiling{error.filed(), error.move(), vendor, numbers, generation};
            showUnfinished(error.message());
        }
        co_return;
    } catch (const filing::SaveFolderMissingError& error) {
        if (self) {
            filingRuns_ = false;
            showFilingError(error.message(), true);
        }
        co_return;
    } catch (const std::exception& error) {
        if (self) {
            filingRuns_ = false;
            showFilingError(QStringLiteral("リネーム失敗: ") + platform::errorText(error), false);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    filingRuns_ = false;
    co_await completeFiling(*filed, vendor, numbers, generation);
}

QCoro::Task<void> FilingFlow::completeFiling(filing::FiledReceipt filed, QString vendor,
                                             QStringList numbers, quint64 generation) {
    QPointer<FilingFlow> self(this);
    // Detached now that the file is in place, unless another receipt was taken in meanwhile.
    intake_.release(filed.source);
    // The receipt is filed: what the stored history and learned numbers can't take is said
    // beside the success, never in its place.
    UndoRecord::LastFiling done{filed, vendor, {}, {}};
    QStringList notes;
    done.counted = co_await vendors_.countUse(vendor);
    if (!self) {
        co_return;
    }
    if (!done.counted.failure.isEmpty()) {
        notes << QStringLiteral("ただし取引先の履歴を保存できませんでした: ") +
                     done.counted.failure;
    }
    if (done.counted.keptAside) {
        notes << QStringLiteral(
                     "取引先の履歴を読めなかったため、元の内容を残して新しく始めました: ") +
                     *done.counted.keptAside;
    }
    indexFiled(archive_, filed);
    try {
        const vendors::LearnedUpdate learned =
            co_await learnVendorOfNumbers(*platform_.preferences, numbers, vendor);
        done.learned = learned.before;
        if (learned.keptAside) {
            notes << QStringLiteral(
                         "学習した取引先を読めなかったため、元の内容を残して新しく始めました: ") +
                         *learned.keptAside;
        }
    } catch (const std::exception& error) {
        notes << QStringLiteral("ただし登録番号と取引先の対応を保存できませんでした: ") +
                     platform::errorText(error);
    }
    if (!self) {
        co_return;
    }
    for (const QString& note : notes) {
        platform::logLine(note);
    }
    undo_.record(done);
    Q_EMIT changed();  // the proposed name now shows the name the file got
    showSuccess(filed, notes);
    platform::logFailures(intake_.settleSplitPart(filed.source));
    platform::logFailures(resetAfterFiling(generation));
    // The journal records the filing; a failure is said and kept for the next start.
    const QString journalFailure = co_await journal::recordFiled(
        journal::filingFacts(filed.target, filed.source, filed.registrationNumber, filed.taxes),
        *platform_.preferences, filing_.fileSystem());
    if (self && !journalFailure.isEmpty()) {
        showFilingError(journalFailure, false);
    }
}

void FilingFlow::showUnfinished(const QString& reason) {
    if (!unfinished_) {
        return;
    }
    const filing::UnfinishedMove& move = unfinished_->move;
    ui::MessageBar bar;
    bar.kind = ui::MessageBar::Kind::Error;
    bar.text = QStringLiteral(
                   "保存を完了できませんでした。元のファイルを削除できないため、"
                   "同じファイルが 2 か所にあります: ") +
               move.source + QStringLiteral(" と ") + move.target + QStringLiteral(" (") + reason +
               u')';
    bar.duration = std::nullopt;
    const QPointer<FilingFlow> self(this);
    bar.actionLabel = QStringLiteral("保存先のコピーを削除");
    bar.action = [self] {
        if (self) {
            platform::logFailures(self->settleUnfinished(true));
        }
    };
    bar.secondActionLabel = QStringLiteral("再試行");
    bar.secondAction = [self] {
        if (self) {
            platform::logFailures(self->settleUnfinished(false));
        }
    };
    ui_.showMessage(bar);
}

QCoro::Task<void> FilingFlow::settleUnfinished(bool withdraw) {
    if (!unfinished_ || filingRuns_) {
        co_return;
    }
    QPointer<FilingFlow> self(this);
    const UnfinishedFiling unfinished = *unfinished_;
    filingRuns_ = true;
    const filing::FilingService filing = filing_;
    try {
        if (withdraw) {
            co_await filing.withdrawUnfinished(unfinished.move);
        } else {
            co_await filing.finishUnfinished(unfinished.move);
        }
    } catch (const std::exception& error) {
        if (self) {
            filingRuns_ = false;
            showUnfinished(platform::errorText(error));
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    filingRuns_ = false;
    unfinished_.reset();
    if (withdraw) {
        showPlain(ui_,
                  QStringLiteral("保存先のコピーを削除しました。元のファイルはそのままです: ") +
                      unfinished.move.source,
                  std::chrono::seconds(4));
        co_return;
    }
    co_await completeFiling(unfinished.filed, unfinished.vendor, unfinished.numbers,
                            unfinished.generation);
}

bool FilingFlow::canUndo() const {
    return undo_.canUndo() || intake_.splits().lastPutAway().has_value();
}

void FilingFlow::undo() {
    // An original put away after its last page is the newest thing done.
    if (intake_.splits().lastPutAway()) {
        platform::logFailures(intake_.putBackSplitOriginal());
    } else if (undo_.canUndo()) {
        platform::logFailures(undoLastFiling());
    }
}

QCoro::Task<void> FilingFlow::undoLastFiling() {
    QPointer<FilingFlow> self(this);
    const std::optional<filing::FiledReceipt> takenBack = co_await undo_.takeBack();
    if (!self || !takenBack) {
        co_return;
    }
    intake_.splits().reopen(takenBack->source);
    // The receipt comes back into the form; one read from the batch since waits again.
    QCoro::Task<void> readAgain = intake_.takeInAll({takenBack->source});
    showPlain(ui_, QStringLiteral("元に戻しました: ") + takenBack->shownName,
              std::chrono::seconds(3));
    // The journal records the undo once it is said; a failure is said and kept for the next
    // start.
    const QString journalFailure = co_await journal::recordUndone(
        reading::saveFolderOfFiled(takenBack->target), takenBack->target, takenBack->source,
        *platform_.preferences, filing_.fileSystem());
    if (self && !journalFailure.isEmpty()) {
        showFilingError(journalFailure, false);
    }
    co_await std::move(readAgain);
}

QCoro::Task<void> FilingFlow::resetAfterFiling(quint64 intakeGeneration) {
    QPointer<FilingFlow> self(this);
    // The filed receipt's values stay on view for two seconds.
    co_await platform_.clock->wait(std::chrono::seconds(2));
    // A receipt taken in since the confirm is the user's next one: it stays. Otherwise the
    // next waiting receipt is read, or the screen waits for one.
    if (self && intakeGeneration == intake_.generation()) {
        intake_.advance();
    }
}

void FilingFlow::showSuccess(const filing::FiledReceipt& filed, const QStringList& notes) {
    ui::MessageBar bar;
    bar.kind = ui::MessageBar::Kind::Success;
    bar.text = filed.shownName + QStringLiteral(" として保存しました!");
    bar.detail = QStringLiteral("保存先: ") + filed.year + u'/' + filed.month + u'/';
    for (const QString& note : notes) {
        bar.detail += u'\n' + note;
    }
    bar.actionLabel = QStringLiteral("📁 開く");
    const QPointer<FilingFlow> self(this);
    const QString subPath = filed.year + u'/' + filed.month;
    bar.action = [folder = QPointer<SaveFolderSetting>(&saveFolder_), subPath] {
        if (folder) {
            platform::logFailures(folder->open(subPath));
        }
    };
    bar.secondActionLabel = QStringLiteral("元に戻す");
    bar.secondAction = [self] {
        if (self) {
            self->undo();
        }
    };
    bar.duration = std::nullopt;
    ui_.showMessage(bar);
}

}  // namespace quillory::screen
