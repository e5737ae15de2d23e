// The save folder (and the moves a kill cut short in it), confirming a receipt, undo and
// showing folders: the screen's side of the filing service: prompts, updates and message bars.
#include "filing/folder_shown_message.h"
#include "filing/worker.h"
#include "journal/journal_filing.h"
#include "journal/journal_start.h"
#include "platform/app_switches.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "receipt_screen_state.h"
#include "receipt_ui.h"
#include "vendors/learned_vendors_store.h"

namespace quillory::screen {

QCoro::Task<void> ReceiptScreenState::restoreSaveFolder() {
    QPointer<ReceiptScreenState> self(this);
    const std::optional<filing::SaveFolder> folder = co_await filing_.restoreSaveFolder();
    if (!self) {
        co_return;
    }
    if (folder) {
        saveFolder_ = *folder;
        Q_EMIT changed();
        co_await recoverInterruptedMoves();
        co_return;
    }
    // The first run: ask for a folder once the screen has been drawn.
    if (ui_ != nullptr) {
        ui_->afterFirstFrame([self] {
            if (self) {
                self->launch(self->askForSaveFolder(true));
            }
        });
    }
}

void ReceiptScreenState::changeSaveFolder() {
    launch(askForSaveFolder(false));
}

QCoro::Task<void> ReceiptScreenState::askForSaveFolder(bool firstRun) {
    QPointer<ReceiptScreenState> self(this);
    if (ui_ == nullptr) {
        co_return;
    }
    const bool choose =
        firstRun ? co_await ui_->showFirstRunFolderDialog() : co_await ui_->askChangeFolder();
    if (!choose) {
        co_return;
    }
    if (!self) {
        co_return;
    }
    const filing::FilingService filing = filing_;
    std::optional<filing::SaveFolder> chosen;
    try {
        chosen = co_await filing.chooseSaveFolder();
    } catch (const std::exception& error) {
        if (self && ui_ != nullptr) {
            ui::MessageBar bar;
            bar.text =
                QStringLiteral("フォルダ選択でエラーが発生しました: ") + platform::errorText(error);
            ui_->showMessage(bar);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    if (!chosen) {
        co_return;  // the app goes on as it was (without a folder on the first run)
    }
    saveFolder_ = *chosen;
    Q_EMIT changed();
    co_await filing.rememberSaveFolder(*chosen);
}

void ReceiptScreenState::confirm() {
    launch(confirmAndFile());
}

QCoro::Task<void> ReceiptScreenState::recoverInterruptedMoves() {
    QPointer<ReceiptScreenState> self(this);
    const filing::FilingService filing = filing_;
    std::vector<filing::RecoveredMove> recovered;
    try {
        recovered = co_await filing.recoverMoves(saveFolder_);
    } catch (const filing::SaveFolderMissingError& error) {
        platform::logLine(error.message());
        if (self) {
            showFilingError(error.message(), true);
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
        const QString folder = co_await filing.requireSaveFolder(saveFolder_);
        if (!self) {
            co_return;
        }
        const QPointer<ReceiptScreenState> progressTarget(this);
        const journal::Progress progress = [progressTarget](int done, int total) {
            // Called on the worker: the bar is updated on the screen's thread, every 10 %.
            if (total < 200 || (done * 10 / total) == ((done - 32) * 10 / total)) {
                return;
            }
            QMetaObject::invokeMethod(
                progressTarget.data(),
                [progressTarget, done, total] {
                    if (progressTarget) {
                        progressTarget->showPlain(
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
    if (!self || ui_ == nullptr) {
        co_return;
    }
    if (report) {
        if (const QString text = journal::startReportText(*report); !text.isEmpty()) {
            lines << text;
        }
    }
    if (lines.isEmpty()) {
        co_return;
    }
    ui::MessageBar bar;
    bar.text = lines.join(u'\n');
    bar.duration = std::nullopt;
    const QStringList outside = report ? journal::foundOutside(*report) : QStringList();
    if (!outside.isEmpty()) {
        bar.actionLabel = QStringLiteral("記録する");
        const QPointer<ReceiptScreenState> self2(this);
        bar.action = [self2, outside] {
            if (self2) {
                self2->launch(self2->acceptFoundFiles(outside));
            }
        };
    }
    ui_->showMessage(bar);
}

QCoro::Task<void> ReceiptScreenState::acceptFoundFiles(QStringList paths) {
    QPointer<ReceiptScreenState> self(this);
    const filing::FilingService filing = filing_;
    try {
        const QString folder = co_await filing.requireSaveFolder(saveFolder_);
        const QString person = co_await journal::personFromPreferences(*platform_.preferences);
        const std::shared_ptr<filing::FileSystem> fs = filing.fileSystem();
        const auto work = [folder, paths, person, fs] {
            journal::Journal journal(folder, fs);
            journal::acceptFound(journal, paths, person);
        };
        co_await filing::onWorker(work);
    } catch (const std::exception& error) {
        if (self) {
            showFilingError(QStringLiteral("記録できませんでした: ") + platform::errorText(error),
                            false);
        }
        co_return;
    }
    if (self) {
        showPlain(QStringLiteral("%1 件のファイルを記録しました").arg(paths.size()),
                  std::chrono::seconds(4));
    }
}

void ReceiptScreenState::showFilingError(const QString& message, bool offerFolderChange) {
    if (ui_ == nullptr) {
        return;
    }
    ui::MessageBar bar;
    bar.kind = ui::MessageBar::Kind::Error;
    bar.text = message;
    bar.duration = std::nullopt;
    if (offerFolderChange) {
        const QPointer<ReceiptScreenState> self(this);
        bar.actionLabel = QStringLiteral("変更");
        bar.action = [self] {
            if (self) {
                self->changeSaveFolder();
            }
        };
    }
    ui_->showMessage(bar);
}

QCoro::Task<void> ReceiptScreenState::confirmAndFile() {
    const QString source = currentFilePath();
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
    if (saveFolder_.path.isEmpty()) {
        // Asked for now; the receipt and the form stay as they are until a folder is chosen.
        launch(askForSaveFolder(true));
        co_return;
    }
    const filing::ReceiptToFile receipt{source, draft_.suggestedFileName(), draft_.date(),
                                        draft_.registrationNumber(), draft_.taxRates()};
    const QString vendor = draft_.vendor();
    const QStringList numbers = onScreen_ ? onScreen_->registrationNumbers : QStringList();
    platform::logLine(QStringLiteral("=== 確定 ==="));
    platform::logLine(QStringLiteral("日付: ") + receipt.date);
    platform::logLine(QStringLiteral("金額: ") + draft_.amount());
    platform::logLine(QStringLiteral("取引先: ") + vendor);
    platform::logLine(QStringLiteral("ファイル名: ") + receipt.fileName);

    // What can be refused without waiting is refused before anything waits; the user keeps the
    // receipt and every field as typed and can correct them.
    if (!saveFolder_.path.isEmpty()) {
        try {
            filing::FilingService::checkBeforeFiling(receipt);
        } catch (const std::exception& error) {
            showFilingError(QStringLiteral("リネーム失敗: ") + platform::errorText(error), false);
            co_return;
        }
    }
    QPointer<ReceiptScreenState> self(this);
    // A named value: g++ 12 destroys a braced temporary in a co_await expression twice.
    const archive::ReceiptKeys keys{receipt.date, draft_.amount(), vendor};
    const bool goOn = co_await passesDuplicateCheck(receipt, keys);
    if (!self || !goOn) {
        co_return;
    }
    if (saveFolder_.path.isEmpty()) {
        showFilingError(QStringLiteral("保存先フォルダが設定されていません"), true);
        co_return;
    }

    // The receipt stays on screen until its file is in place; the guard holds off a second
    // press meanwhile (during the duplicate check, checkingDuplicates_ does). The values were
    // taken above: a receipt read while this one is filed does not steer it.
    const quint64 generation = intakeGeneration_;
    filingRuns_ = true;
    // A new filing ends what the last one could take back.
    lastFiling_.reset();
    const filing::FilingService filing = filing_;
    std::optional<filing::FiledReceipt> filed;
    try {
        filed = co_await filing.fileReceipt(receipt, saveFolder_);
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

QCoro::Task<void> ReceiptScreenState::completeFiling(filing::FiledReceipt filed, QString vendor,
                                                     QStringList numbers, quint64 generation) {
    QPointer<ReceiptScreenState> self(this);
    // Detached now that the file is in place, unless another receipt was taken in meanwhile.
    if (currentFilePath() == filed.source) {
        onScreen_.reset();
        preview_.setDocument(QString(), QString());
        preview_.setWanted(false);
        Q_EMIT changed();
    }
    // The receipt is filed: what the stored history and learned numbers can't take is said
    // beside the success, never in its place.
    LastFiling done{filed, vendor, {}, {}};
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
    indexFiled(filed);
    // The journal records the filing; a failure is said and kept for the next start.
    if (QString failure = co_await journal::recordFiled(
            journal::filingFacts(filed.target, filed.source, numbers.value(0)),
            *platform_.preferences, filing_.fileSystem());
        !failure.isEmpty()) {
        notes << failure;
    }
    if (!self) {
        co_return;
    }
    try {
        const vendors::LearnedUpdate learned = co_await learnVendor(numbers, vendor);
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
    lastFiling_ = done;
    Q_EMIT changed();  // the proposed name now shows the name the file got
    showSuccess(filed, notes);
    launch(resetAfterFiling(generation));
}

void ReceiptScreenState::showUnfinished(const QString& reason) {
    if (ui_ == nullptr || !unfinished_) {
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
    const QPointer<ReceiptScreenState> self(this);
    bar.actionLabel = QStringLiteral("保存先のコピーを削除");
    bar.action = [self] {
        if (self) {
            self->launch(self->settleUnfinished(true));
        }
    };
    bar.secondActionLabel = QStringLiteral("再試行");
    bar.secondAction = [self] {
        if (self) {
            self->launch(self->settleUnfinished(false));
        }
    };
    ui_->showMessage(bar);
}

QCoro::Task<void> ReceiptScreenState::settleUnfinished(bool withdraw) {
    if (!unfinished_ || filingRuns_) {
        co_return;
    }
    QPointer<ReceiptScreenState> self(this);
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
        showPlain(QStringLiteral("保存先のコピーを削除しました。元のファイルはそのままです: ") +
                      unfinished.move.source,
                  std::chrono::seconds(4));
        co_return;
    }
    co_await completeFiling(unfinished.filed, unfinished.vendor, unfinished.numbers,
                            unfinished.generation);
}

QCoro::Task<vendors::LearnedUpdate> ReceiptScreenState::learnVendor(QStringList numbers,
                                                                    QString vendor) {
    if (numbers.isEmpty() || vendor.isEmpty()) {
        co_return vendors::LearnedUpdate{};
    }
    // Only services from here on: they outlive the state.
    platform::Preferences& preferences = *platform_.preferences;
    if (!co_await platform::isSwitchedOn(preferences, platform::inferVendorSwitch())) {
        co_return vendors::LearnedUpdate{};
    }
    const vendors::LearnedDecision learn = [numbers, vendor](const reading::LearnedVendors&) {
        LearnedChanges changes;
        for (const QString& number : numbers) {
            changes.append({number, vendor});
        }
        return changes;
    };
    co_return co_await vendors::updateLearnedVendors(preferences, learn);
}

QCoro::Task<void> ReceiptScreenState::forgetLearned(LearnedChanges changes, QString vendor) {
    if (changes.isEmpty()) {
        co_return;
    }
    // A number filed under another vendor since (here or in another instance) keeps it.
    const vendors::LearnedDecision forget = [changes,
                                             vendor](const reading::LearnedVendors& current) {
        LearnedChanges undo;
        for (const auto& [number, before] : changes) {
            if (current.value(number) == vendor) {
                undo.append({number, before});
            }
        }
        return undo;
    };
    co_await vendors::updateLearnedVendors(*platform_.preferences, forget);
}

void ReceiptScreenState::undo() {
    if (lastFiling_) {
        launch(undoLastFiling());
    }
}

QCoro::Task<void> ReceiptScreenState::undoLastFiling() {
    if (!lastFiling_) {
        co_return;
    }
    // Taken now, so a second Ctrl+Z while this one runs does nothing.
    const LastFiling last = *lastFiling_;
    lastFiling_.reset();
    if (ui_ != nullptr) {
        ui_->hideMessage();
    }
    QPointer<ReceiptScreenState> self(this);
    const filing::FilingService filing = filing_;
    try {
        co_await filing.unfileReceipt(last.filed, saveFolder_);
    } catch (const std::exception& error) {
        if (self) {
            // The receipt stays filed, and the last filing can still be taken back.
            if (!lastFiling_) {
                lastFiling_ = last;
            }
            showFilingError(QStringLiteral("元に戻せませんでした: ") + platform::errorText(error),
                            dynamic_cast<const filing::SaveFolderMissingError*>(&error) != nullptr);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    indexUnfiled(last.filed);
    const QString journalFailure = co_await journal::recordUndone(
        last.filed.target.section(u'/', 0, -4), last.filed.target, last.filed.source,
        *platform_.preferences, filing_.fileSystem());
    if (!self) {
        co_return;
    }
    launch(vendors_.takeBack(last.counted));
    launch(forgetLearned(last.learned, last.vendor));
    // The receipt comes back into the form; one read from the batch since waits again.
    QCoro::Task<void> readAgain = takeInAll({last.filed.source});
    showPlain(QStringLiteral("元に戻しました: ") + last.filed.shownName +
                  (journalFailure.isEmpty() ? QString() : u'\n' + journalFailure),
              std::chrono::seconds(journalFailure.isEmpty() ? 3 : 8));
    co_await std::move(readAgain);
}

QCoro::Task<void> ReceiptScreenState::resetAfterFiling(quint64 intakeGeneration) {
    QPointer<ReceiptScreenState> self(this);
    // The filed receipt's values stay on view for two seconds.
    co_await platform_.clock->wait(std::chrono::seconds(2));
    // A receipt taken in since the confirm is the user's next one: it stays. Otherwise the
    // next waiting receipt is read, or the screen waits for one.
    if (self && intakeGeneration == intakeGeneration_) {
        advance();
    }
}

void ReceiptScreenState::showSuccess(const filing::FiledReceipt& filed, const QStringList& notes) {
    if (ui_ == nullptr) {
        return;
    }
    ui::MessageBar bar;
    bar.kind = ui::MessageBar::Kind::Success;
    bar.text = filed.shownName + QStringLiteral(" として保存しました!");
    bar.detail = QStringLiteral("保存先: ") + filed.year + u'/' + filed.month + u'/';
    for (const QString& note : notes) {
        bar.detail += u'\n' + note;
    }
    bar.actionLabel = QStringLiteral("📁 開く");
    const QPointer<ReceiptScreenState> self(this);
    const QString subPath = filed.year + u'/' + filed.month;
    bar.action = [self, subPath] {
        if (self) {
            self->launch(self->openSaveFolder(subPath));
        }
    };
    bar.secondActionLabel = QStringLiteral("元に戻す");
    bar.secondAction = [self] {
        if (self) {
            self->undo();
        }
    };
    bar.duration = std::nullopt;
    ui_->showMessage(bar);
}

void ReceiptScreenState::showSaveFolder() {
    if (!saveFolder_.path.isEmpty()) {
        launch(openSaveFolder(QString()));
    }
}

QCoro::Task<void> ReceiptScreenState::openSaveFolder(QString subPath) {
    if (saveFolder_.path.isEmpty()) {
        co_return;
    }
    QPointer<ReceiptScreenState> self(this);
    const filing::FilingService filing = filing_;
    const filing::FolderShown shown = co_await filing.showSaveFolder(saveFolder_, subPath);
    if (!self) {
        co_return;
    }
    if (!shown.error.isEmpty()) {
        platform::logLine(QStringLiteral("フォルダを開くコマンドを起動できません: ") + shown.error);
    }
    const QString folder = subPath.isEmpty() ? saveFolder_.path : saveFolder_.path + u'/' + subPath;
    if (const std::optional<filing::PlainMessage> message =
            filing::folderShownMessage(shown, folder)) {
        showPlain(message->text, message->duration);
    }
}

}  // namespace quillory::screen
