/*
 * Builds the fixed-height bar from a title, a stretch and three round tool buttons, and keeps it
 * in step with ReceiptScreenState. The preview and settings buttons call the state directly, while
 * the search button only re-emits searchRequested. refresh() rereads the version, the current file
 * and the preview wish from the state, so it must be called again whenever those change.
 */
#include "app_bar.h"

#include "receipt_screen_state.h"
#include "ui/colors.h"
#include "ui/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace quillory::screen {

QString appBarTitle(const QString& appVersion) {
    // Keeps the text before the first '+': A+B gives "Quillory vA", and a version without '+' is
    // kept whole.
    return QStringLiteral("Quillory v") + appVersion.section(u'+', 0, 0);
}

AppBar::AppBar(ReceiptScreenState& state, QWidget* parent) : QFrame(parent), state_(state) {
    setObjectName(QStringLiteral("appBar"));
    // Needed so the #appBar background rule is painted on this widget.
    setAttribute(Qt::WA_StyledBackground);
    // A 20px radius on the 40x40 buttons makes them circles, and hover fills them with the overlay
    // colour.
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
    // Its icon and tooltip depend on the state, so refresh() sets them rather than this
    // constructor.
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
    row->addWidget(title_);
    row->addStretch(1);
    row->addWidget(preview_);
    row->addWidget(search_);
    row->addWidget(settings_);
    connect(preview_, &QToolButton::clicked, this, [this] { state_.togglePreview(); });
    connect(search_, &QToolButton::clicked, this, &AppBar::searchRequested);
    connect(settings_, &QToolButton::clicked, this, [this] { state_.openSettings(); });
    refresh();
}

void AppBar::refresh() {
    title_->setText(appBarTitle(state_.appVersion()));
    // Hidden while no receipt is open, since there is nothing to preview.
    preview_->setVisible(!state_.currentFilePath().isEmpty());
    const bool shown = state_.preview().isWanted();
    preview_->setIcon(ui::icon(shown ? ui::Icon::PdfDocumentFilled : ui::Icon::PdfDocument,
                               ui::color(ui::Role::OnSurface)));
    preview_->setToolTip(shown ? QStringLiteral("領収書プレビューを隠す")
                               : QStringLiteral("領収書プレビューを表示"));
}

}  // namespace quillory::screen
