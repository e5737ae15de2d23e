/*
 * Builds the window-modal dialog that shows the current and imported counts and offers cancel,
 * merge or replace. Its result code tells the caller which was chosen: the code given for cancel
 * comes from reject, and the codes for merge and replace are the class constants passed to done.
 * The replace button is drawn in the caution colours, while the other two buttons are flat.
 */
#include "import_choice_dialog.h"

#include "ui/colors.h"
#include "ui/control_styles.h"
#include "ui/dialog_heading.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory::vendors {

ImportChoiceDialog::ImportChoiceDialog(qsizetype currentCount, qsizetype importedCount,
                                       QWidget* parent)
    : QDialog(parent) {
    const QString title = QStringLiteral("インポート方法を選択");
    setWindowTitle(title);
    // Window modality blocks only the parent window, which suits being opened with open().
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(360);

    auto* heading = ui::dialogHeading(title, this);

    auto* current = new QLabel(QStringLiteral("現在のお気に入り: %1 件").arg(currentCount), this);
    auto* imported =
        new QLabel(QStringLiteral("インポートするデータ: %1 件").arg(importedCount), this);
    auto* question = new QLabel(QStringLiteral("どちらを選びますか?"), this);
    ui::makeBold(*question);

    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    merge_ = new QPushButton(QStringLiteral("マージ(統合)"), this);
    replace_ = new QPushButton(QStringLiteral("置き換え"), this);
    // With no auto-default button, pressing Enter does not press whichever button has focus, so
    // the choice takes a deliberate click.
    for (QPushButton* button : {cancel_, merge_, replace_}) {
        button->setAutoDefault(false);
    }
    cancel_->setFlat(true);
    merge_->setFlat(true);
    // The multi-argument arg fills %1 to %4 in order, so the text colour comes from OnCaution.
    replace_->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %4; border: none;"
                       " border-radius: 4px; padding: 6px 16px; }"
                       "QPushButton:hover { background-color: %2; }"
                       "QPushButton:pressed { background-color: %3; }")
            .arg(ui::css(ui::Role::Caution), ui::css(ui::Role::CautionHover),
                 ui::css(ui::Role::CautionPressed), ui::css(ui::Role::OnCaution)));

    auto* buttons = new QHBoxLayout;
    // The stretch pushes the three buttons to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(merge_);
    buttons->addWidget(replace_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    layout->addWidget(heading);
    layout->addSpacing(8);
    layout->addWidget(current);
    layout->addWidget(imported);
    layout->addSpacing(16);
    layout->addWidget(question);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Cancel rejects like closing the dialog, while merge and replace finish it with their own
    // codes.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(merge_, &QPushButton::clicked, this, [this] { done(kMerge); });
    connect(replace_, &QPushButton::clicked, this, [this] { done(kReplace); });
}

}  // namespace quillory::vendors
