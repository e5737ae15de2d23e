// A PDF holding several receipts, one per page: the offer to split it, the split itself, each
// page's end (filed or skipped) and the original's, and the undo that puts the original back.
#include "platform/errors.h"
#include "platform/log.h"
#include "receipt_screen_state.h"
#include "receipt_ui.h"

namespace quillory::screen {

bool ReceiptScreenState::canSplitIntoPages() const {
    return !isLoading() && !filingRuns_ && !checkingDuplicates_ &&
           splits_.canSplit(currentFilePath());
}

void ReceiptScreenState::splitIntoPages() {
    if (canSplitIntoPages()) {
        launch(splitOnScreen());
    }
}

QCoro::Task<void> ReceiptScreenState::notePageCount(QString path, QString password) {
    QPointer<ReceiptScreenState> self(this);
    const int pageCount = co_await SplitReceipts::countPages(path, password);
    if (!self) {
        co_return;
    }
    splits_.setPageCount(path, pageCount);
}

QCoro::Task<void> ReceiptScreenState::splitOnScreen() {
    const QString original = currentFilePath();
    const QString password = onScreen_ ? onScreen_->password : QString();
    const quint64 generation = intakeGeneration_;
    QPointer<ReceiptScreenState> self(this);
    QStringList parts;
    try {
        parts = co_await splits_.split(original, password);
    } catch (const std::exception& error) {
        if (self) {
            showFilingError(
                QStringLiteral("ページごとに分けられませんでした: ") + platform::errorText(error),
                false);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    platform::logLine(QStringLiteral("ページごとに分けました: ") + original +
                      QStringLiteral(" → %1 件").arg(parts.size()));
    // The pages wait first, in their order; the first is read now unless another receipt was
    // taken in meanwhile. The original stays where it is until every page is filed or skipped.
    queue_.putFirst(parts);
    if (generation != intakeGeneration_) {
        Q_EMIT changed();
        co_return;
    }
    onScreen_.reset();
    advance();
}

QCoro::Task<void> ReceiptScreenState::settleSplitPart(QString part) {
    if (!splits_.isOpenPart(part)) {
        co_return;
    }
    QPointer<ReceiptScreenState> self(this);
    std::optional<SplitReceipts::PutAway> putAway;
    try {
        putAway = co_await splits_.settle(part);
    } catch (const std::exception& error) {
        if (self) {
            showFilingError(QStringLiteral("分けたPDFの元のファイルを片付けられませんでした: ") +
                                platform::errorText(error),
                            false);
        }
        co_return;
    }
    if (!self || !putAway || ui_ == nullptr) {
        co_return;
    }
    const QString name = putAway->original.mid(putAway->original.lastIndexOf(u'/') + 1);
    platform::logLine(QStringLiteral("全ページを処理したため元のPDFを片付けました: ") +
                      putAway->original + QStringLiteral(" → ") + putAway->kept);
    ui::MessageBar bar;
    bar.kind = ui::MessageBar::Kind::Success;
    bar.text = QStringLiteral("全ページを処理したため元のPDFを片付けました: ") + name;
    bar.duration = std::nullopt;
    bar.actionLabel = QStringLiteral("元に戻す");
    bar.action = [self] {
        if (self) {
            self->undo();
        }
    };
    ui_->showMessage(bar);
    Q_EMIT changed();
}

QCoro::Task<void> ReceiptScreenState::putBackSplitOriginal() {
    if (ui_ != nullptr) {
        ui_->hideMessage();
    }
    QPointer<ReceiptScreenState> self(this);
    QString original;
    try {
        original = co_await splits_.putBack();
    } catch (const std::exception& error) {
        if (self) {
            showFilingError(QStringLiteral("元に戻せませんでした: ") + platform::errorText(error),
                            false);
        }
        co_return;
    }
    if (!self || original.isEmpty()) {
        co_return;
    }
    platform::logLine(QStringLiteral("元のPDFを戻しました: ") + original);
    // The original comes back where it was and onto the screen, as an undone filing does.
    QCoro::Task<void> readAgain = takeInAll({original});
    showPlain(QStringLiteral("元に戻しました: ") + original.mid(original.lastIndexOf(u'/') + 1),
              std::chrono::seconds(3));
    co_await std::move(readAgain);
}

}  // namespace quillory::screen
