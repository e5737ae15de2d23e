/*
 * Builds the framed row that shows the save folder kept by ReceiptScreenState. The path is elided
 * to the label's width, a click on the path opens the folder, and the change button asks the state
 * to change it. refresh restyles the label for the set and unset cases. The owner must call it
 * whenever the state's folder changes, because the row reads the state only then and when it
 * redraws the text. Resizes of the row and of the label itself elide the text again.
 */
#include "save_folder_row.h"

#include "candidate_chip.h"
#include "receipt_screen_state.h"
#include "ui/colors.h"
#include "ui/control_styles.h"
#include "ui/fonts.h"
#include "ui/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace quillory::screen {

SaveFolderRow::SaveFolderRow(ReceiptScreenState& state, QWidget* parent)
    : QFrame(parent), state_(state) {
    setObjectName(QStringLiteral("saveFolderRow"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#saveFolderRow { background: %1; border: 1px solid %2;"
                                 " border-radius: 8px; }")
                      .arg(ui::css(ui::Role::AmberContainer), ui::css(ui::Role::AmberOutline)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(ui::icon(ui::Icon::Folder, ui::color(ui::Role::Amber)).pixmap(20, 20));
    auto* label = new QLabel(QStringLiteral("保存先:"), this);
    ui::makeBold(*label);
    folder_ = new QLabel(this);
    folder_->setMinimumWidth(40);
    // With an Ignored horizontal policy the layout can shrink the label below its text's width, so
    // a long path is elided instead of widening the row; the minimum width of 40 keeps a sliver
    // visible.
    folder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The row filters the label's events: a left-button release opens the folder, and a resize of
    // the label elides the text again.
    folder_->installEventFilter(this);
    change_ = new QPushButton(QStringLiteral("変更"), this);
    change_->setCursor(Qt::PointingHandCursor);
    row->addWidget(icon);
    row->addWidget(label);
    // Stretch 1 gives the label all spare width between the fixed parts.
    row->addWidget(folder_, 1);
    row->addWidget(change_);
    connect(change_, &QPushButton::clicked, this, [this] { state_.changeSaveFolder(); });
    // Called once here so the first look matches the state before any outside refresh.
    refresh();
}

void SaveFolderRow::refresh() {
    // An empty path means no folder has been chosen.
    const bool set = !state_.saveFolder().path.isEmpty();
    if (set) {
        folder_->setFont(ui::monospaceFont(12));
        folder_->setStyleSheet(QStringLiteral("color: %1; text-decoration: underline;")
                                   .arg(ui::css(ui::Role::Primary)));
        folder_->setToolTip(QStringLiteral("保存先フォルダを開く"));
        folder_->setCursor(Qt::PointingHandCursor);
    } else {
        // Returns to the row's own font after the monospace one used for a path.
        folder_->setFont(font());
        folder_->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::TextHint)));
        folder_->setToolTip(QStringLiteral("保存先を設定してください"));
        folder_->unsetCursor();
    }
    showFolderText();
}

bool SaveFolderRow::set() const {
    return !state_.saveFolder().path.isEmpty();
}

void SaveFolderRow::showFolderText() {
    const QString text =
        set() ? state_.saveFolder().path : QStringLiteral("保存先フォルダが未設定です");
    // Elides against the label's current width, which may still be small before the first layout;
    // the resize handlers redo this once the width is known.
    folder_->setText(folder_->fontMetrics().elidedText(text, Qt::ElideRight, folder_->width()));
}

void SaveFolderRow::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    showFolderText();
}

// Only a left-button release with a folder set opens it, and that event is consumed. An unset
// folder lets the click pass through.
bool SaveFolderRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == folder_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && set()) {
        state_.showSaveFolder();
        return true;
    }
    // A resize is not consumed; it passes on to the base filter after the text is fitted again.
    if (watched == folder_ && event->type() == QEvent::Resize) {
        showFolderText();
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace quillory::screen
