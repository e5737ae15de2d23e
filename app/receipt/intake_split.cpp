// A PDF holding several receipts, one per page: the split itself, the page count that offers
// it, each page's end (filed or skipped) and the original's, and the undo that puts the
// original back.
#include "intake_flow.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/log_failures.h"
#include "receipt_messages.h"
#include "receipt_ui.h"

#include <QPointer>

namespace quillory::screen {

QCoro::Task<void> IntakeFlow::notePageCount(QString path, QString password) {
    QPointer<IntakeFlow> self(this);
    const int pageCount = co_await SplitReceipts::countPages(path, password);
    if (!self) {
        co_return;
    }
    splits_.setPageCount(path, pageCount);
}

QCoro::Task<void> IntakeFlow::splitOnScreen() {
    const QString original = currentFilePath();
    const QString password = onScreen_ ? onScreen_->password : QString();
    const quint64 generation = generation_;
    QPointer<IntakeFlow> self(this);
    QStringList parts;
    try {
        parts = co_await splits_.split(original, password);
    } catch (const std::exception& error) {
        if (self) {
            showLastingError(ui_, QStringLiteral("ページごとに分けられませんでした: ") +
                                      platform::errorText(error));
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
    if (generation != generation_) {
        Q_EMIT changed();
        co_return;
    }
    onScreen_.reset();
    advance();
}

QCoro::Task<void> IntakeFlow::settleSplitPart(QString part) {
    if (!splits_.isOpenPart(part)) {
        co_return;
    }
    QPointer<IntakeFlow> self(this);
    std::optional<SplitReceipts::PutAway> putAway;
    try {
        putAway = co_await splits_.settle(part);
    } catch (const std::exception& error) {
        if (self) {
            showLastingError(ui_,
                             QStringLiteral("分けたPDFの元のファイルを片付けられませんでした: ") +
                                 platform::errorText(error));
        }
        co_return;
    }
    if (!self || !putAway) {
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
    // Puts back the original while it is still the last thing put away.
    bar.action = [self] {
        if (self && self->splits_.lastPutAway()) {
            platform::logFailures(self->putBackSplitOriginal());
        }
    };
    ui_.showMessage(bar);
    Q_EMIT changed();
}

QCoro::Task<void> IntakeFlow::putBackSplitOriginal() {
    ui_.hideMessage();
    QPointer<IntakeFlow> self(this);
    QString original;
    try {
        original = co_await splits_.putBack();
    } catch (const std::exception& error) {
        if (self) {
            showLastingError(ui_,
                             QStringLiteral("元に戻せませんでした: ") + platform::errorText(error));
        }
        co_return;
    }
    if (!self || original.isEmpty()) {
        co_return;
    }
    platform::logLine(QStringLiteral("元のPDFを戻しました: ") + original);
    // The original comes back where it was and onto the screen, as an undone filing does.
    QCoro::Task<void> readAgain = takeInAll({original});
    showPlain(ui_,
              QStringLiteral("元に戻しました: ") + original.mid(original.lastIndexOf(u'/') + 1),
              std::chrono::seconds(3));
    co_await std::move(readAgain);
}

}  // namespace quillory::screen
