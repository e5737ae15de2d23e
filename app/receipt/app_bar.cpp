/*
 * Builds the receipt screen's top bar and keeps it in step with ReceiptScreenState. The
 * constructor lays the widgets out in one row. It wires clicks either straight into the state
 * (preview toggle, skip, split, removal from the queue) or out as the searchRequested and
 * settingsRequested signals. refresh reads the state again and sets the texts, icons and
 * visibilities that depend on it; nothing else here updates them after the constructor's call. The
 * queue popup is refilled from the waiting list on each click, and on each refresh while it is
 * open.
 */
#include "app_bar.h"

#include "current_file_label.h"
#include "queue_list_popup.h"
#include "receipt_screen_state.h"
#include "ui/colors.h"
#include "ui/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace quillory::screen {

// Keeps the text before the first '+'. For example, "1.4.2+abc" → "Quillory v1.4.2"; a version
// without '+' is kept whole.
QString appBarTitle(const QString& appVersion) {
    return QStringLiteral("Quillory v") + appVersion.section(u'+', 0, 0);
}

AppBar::AppBar(ReceiptScreenState& state, QWidget* parent) : QFrame(parent), state_(state) {
    setObjectName(QStringLiteral("appBar"));
    setAttribute(Qt::WA_StyledBackground);
    // The object name scopes the sheet to this bar. WA_StyledBackground lets the sheet paint the
    // background of this subclass. A 20px radius on the 40×40 buttons makes their hover background
    // round.
    setStyleSheet(QStringLiteral("#appBar { background: %1; }"
                                 "#appBar QToolButton { border: none; border-radius: 20px; }"
                                 "#appBar QToolButton:hover { background: %2; }")
                      .arg(ui::css(ui::Role::InversePrimary), ui::css(ui::Role::HoverOverlay)));
    setFixedHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 8, 0);
    row->setSpacing(4);
    title_ = new QLabel(this);
    QFont font = title_->font();
    font.setPixelSize(22);
    title_->setFont(font);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::OnSurface)));
    preview_ = new QToolButton(this);
    preview_->setIconSize(QSize(24, 24));
    preview_->setFixedSize(40, 40);
    preview_->setCursor(Qt::PointingHandCursor);
    search_ = new QToolButton(this);
    search_->setIcon(ui::icon(ui::Icon::Search, ui::color(ui::Role::OnSurface)));
    search_->setIconSize(QSize(24, 24));
    search_->setFixedSize(40, 40);
    search_->setToolTip(QStringLiteral("検索"));
    search_->setCursor(Qt::PointingHandCursor);
    settings_ = new QToolButton(this);
    settings_->setIcon(ui::icon(ui::Icon::Settings, ui::color(ui::Role::OnSurface)));
    settings_->setIconSize(QSize(24, 24));
    settings_->setFixedSize(40, 40);
    settings_->setToolTip(QStringLiteral("設定"));
    settings_->setCursor(Qt::PointingHandCursor);
    // The batch: how many wait (a click lists them) and a way past the one on screen.
    queue_ = new QToolButton(this);
    queue_->setObjectName(QStringLiteral("queueCount"));
    queue_->setCursor(Qt::PointingHandCursor);
    // Text only: the label "残り N 件" is set in refresh.
    queue_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    queue_->setToolTip(QStringLiteral("待っているPDF"));
    queue_->setMinimumHeight(40);
    skip_ = new QToolButton(this);
    skip_->setObjectName(QStringLiteral("skip"));
    skip_->setText(QStringLiteral("スキップ"));
    skip_->setToolTip(QStringLiteral("Alt+→"));
    skip_->setCursor(Qt::PointingHandCursor);
    skip_->setMinimumHeight(40);
    split_ = new QToolButton(this);
    split_->setObjectName(QStringLiteral("splitPages"));
    split_->setText(QStringLiteral("ページごとに分けて保存"));
    split_->setCursor(Qt::PointingHandCursor);
    split_->setMinimumHeight(40);
    for (QToolButton* button : {queue_, skip_, split_}) {
        button->setStyleSheet(QStringLiteral("QToolButton { padding: 0 12px; color: %1; }")
                                  .arg(ui::css(ui::Role::OnSurface)));
    }
    // Parented to the bar, created once and reused for every opening.
    queueList_ = new QueueListPopup(this);
    // The PDF on screen, named beside the title where it takes no room from the form.
    currentFile_ = new CurrentFileLabel(this);
    row->addWidget(title_);
    row->addSpacing(16);
    // Stretch 1 gives the file label all spare width and pushes the buttons to the right end.
    row->addWidget(currentFile_, 1);
    row->addWidget(split_);
    row->addWidget(queue_);
    row->addWidget(skip_);
    row->addWidget(preview_);
    row->addWidget(search_);
    row->addWidget(settings_);
    // Only the state changes here; the icon and tooltip follow on the next refresh.
    connect(preview_, &QToolButton::clicked, this, [this] { state_.togglePreview(); });
    connect(search_, &QToolButton::clicked, this, &AppBar::searchRequested);
    connect(settings_, &QToolButton::clicked, this, &AppBar::settingsRequested);
    connect(skip_, &QToolButton::clicked, this, [this] { state_.intake().skip(); });
    connect(split_, &QToolButton::clicked, this, [this] { state_.splitIntoPages(); });
    // The popup is filled with the waiting list as it is at the time of the click, then placed
    // under the queue button.
    connect(queue_, &QToolButton::clicked, this, [this] {
        queueList_->show(state_.intake().waiting());
        queueList_->popUpBelow(queue_);
    });
    // The removal goes through intake; the bar shows the shorter list only after refresh.
    connect(queueList_, &QueueListPopup::removeRequested, this,
            [this](const QString& path) { state_.intake().removeFromQueue(path); });
    // Sets the texts and visibilities before the bar is first shown.
    refresh();
}

void AppBar::refresh() {
    const qsizetype waiting = state_.intake().waiting().size();
    queue_->setText(QStringLiteral("残り %1 件").arg(waiting));
    // The queue count and skip are hidden together when nothing waits.
    queue_->setVisible(waiting > 0);
    skip_->setVisible(waiting > 0);
    // An open popup is refilled, or closed once nothing waits, so that it does not keep listing
    // removed paths.
    if (queueList_->isVisible()) {
        if (waiting > 0) {
            queueList_->show(state_.intake().waiting());
        } else {
            queueList_->hide();
        }
    }
    title_->setText(appBarTitle(state_.appVersion()));
    // The label follows pdfOnScreen, while the preview toggle below follows currentFilePath; the
    // two are read separately.
    currentFile_->setPath(state_.intake().pdfOnScreen());
    split_->setVisible(state_.canSplitIntoPages());
    preview_->setVisible(!state_.intake().currentFilePath().isEmpty());
    // Chooses the filled icon and the "hide" tooltip while the preview is wanted.
    const bool shown = state_.previewPlacement().isWanted();
    preview_->setIcon(ui::icon(shown ? ui::Icon::PdfDocumentFilled : ui::Icon::PdfDocument,
                               ui::color(ui::Role::OnSurface)));
    preview_->setToolTip(shown ? QStringLiteral("領収書プレビューを隠す")
                               : QStringLiteral("領収書プレビューを表示"));
}

}  // namespace quillory::screen
