/*
 * Shows the learned registration-number-to-vendor pairs as rows, each with a button that forgets
 * it. The constructor builds an empty list and starts load, which reads the pairs from the
 * preferences into learned_. forget removes one number through updateLearnedVendors and then reads
 * the whole list again. Both end in showRows, which rebuilds every row from learned_ and emits
 * changed(). A QPointer taken before each await lets a coroutine finish after the widget is gone
 * without touching it.
 */
#include "learned_vendors_section.h"

#include "platform/errors.h"
#include "platform/log.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "vendors/learned_vendors_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillory::screen {

LearnedVendorsSection::LearnedVendorsSection(platform::Preferences& preferences, QWidget* parent)
    : QWidget(parent), preferences_(preferences) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* about =
        new QLabel(QStringLiteral("保存した書類の登録番号と、そのとき付けた取引先です。"
                                  "同じ登録番号の書類を読むと、この取引先を最初に提案します。"),
                   this);
    about->setWordWrap(true);
    about->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::TextSecondary)));
    column->addWidget(about);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(2);
    column->addLayout(rows_);
    // Drawn before loading, so "まだありません" shows until the stored list arrives.
    showRows();
    // The task is not awaited: the constructor returns before the list has been read.
    load();
}

QCoro::Task<void> LearnedVendorsSection::load() {
    QPointer<LearnedVendorsSection> self(this);
    const reading::LearnedVendors learned = co_await vendors::loadLearnedVendors(preferences_);
    if (!self) {
        co_return;  // the page closed first
    }
    learned_ = learned;
    showRows();
}

QCoro::Task<void> LearnedVendorsSection::forget(QString number) {
    QPointer<LearnedVendorsSection> self(this);
    // The awaits below use this reference rather than preferences_, which would have to be read
    // through a this that may already be deleted.
    platform::Preferences& preferences = preferences_;  // outlives the section
    // Forgotten entry by entry under the store's lock: what a filing learned meanwhile stays.
    // A named value: g++ 12 mishandles temporaries in a co_await expression.
    const vendors::LearnedDecision forgetNumber = [number](const reading::LearnedVendors&) {
        // The decision ignores the current list and only pairs `number` with no vendor.
        return reading::LearnedVendorChanges{{number, std::nullopt}};
    };
    try {
        co_await vendors::updateLearnedVendors(preferences, forgetNumber);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("設定の保存エラー: ") + platform::errorText(error));
        co_return;
    }
    // The list is read back instead of being edited in place, so pairs learned by a filing
    // meanwhile appear too.
    const reading::LearnedVendors learned = co_await vendors::loadLearnedVendors(preferences);
    if (self) {
        learned_ = learned;
        showRows();
    }
}

void LearnedVendorsSection::showRows() {
    // Later, not now: the button whose click led here may be among the old rows.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        // After takeAt the layout item belongs to this code, so it is deleted now while its widget
        // waits for deleteLater.
        delete item;
    }
    if (learned_.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("まだありません"), this);
        none->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::TextMuted)));
        rows_->addWidget(none);
    }
    for (auto it = learned_.cbegin(); it != learned_.cend(); ++it) {
        auto* row = new QWidget(this);
        // Each row is named by its registration number, so it can be found by that number.
        row->setObjectName(it.key());
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* number = new QLabel(it.key(), row);
        number->setFont(ui::monospaceFont(13));
        auto* vendor = new QLabel(it.value(), row);
        // Plain text keeps a vendor name that looks like markup from being shown as rich text.
        vendor->setTextFormat(Qt::PlainText);
        auto* forgetButton = new QToolButton(row);
        forgetButton->setObjectName(QStringLiteral("forgetLearned"));
        forgetButton->setIcon(ui::icon(ui::Icon::Close, ui::color(ui::Role::TextSecondary)));
        forgetButton->setToolTip(QStringLiteral("削除"));
        forgetButton->setAutoRaise(true);
        line->addWidget(number);
        line->addSpacing(12);
        line->addWidget(vendor, 1);
        line->addWidget(forgetButton);
        rows_->addWidget(row);
        // The key is copied into the lambda because the iterator means nothing once the rows are
        // rebuilt.
        const QString key = it.key();
        connect(forgetButton, &QToolButton::clicked, this, [this, key] { forget(key); });
    }
    Q_EMIT changed();
}

}  // namespace quillory::screen
