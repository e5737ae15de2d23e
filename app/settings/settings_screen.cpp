/*
 * Builds the settings page and redraws the favourites from SettingsScreenState. A stacked widget
 * shows a busy page (index 0) while the first load runs and the scrollable content page (index 1)
 * afterwards. Each changed() from the state reruns refresh, which picks the page and rebuilds the
 * favourite rows from scratch. addSection inserts extra cards between the favourites card and the
 * hint. showSection records a target that is scrolled to whenever the page's height changes or the
 * rows are rebuilt. The constructor renders once and only then starts the state's first load.
 */
#include "settings_screen.h"

#include "ui/colors.h"
#include "ui/control_styles.h"
#include "ui/dialog_heading.h"
#include "ui/icons.h"
#include "ui/page_bar.h"
#include "vendors/vendor_tile.h"
#include "vendors/widget_prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillory::vendors {

namespace {

// A word-wrapped label at 90 % of the default point size, used for the hint's lines.
QLabel* smallLine(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// A flat tool button whose icon is tinted with the secondary text colour; the object name
// identifies it within its row.
QToolButton* rowButton(ui::Icon shape, const QString& tip, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(ui::icon(shape, ui::color(ui::Role::TextSecondary)));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

SettingsScreen::SettingsScreen(VendorServices services, QWidget* parent,
                               std::chrono::milliseconds loadLimit)
    : QWidget(parent) {
    // With no prompts supplied, the screen makes its own and owns them through ownPrompts_.
    if (services.prompts == nullptr) {
        ownPrompts_ = std::make_unique<WidgetPrompts>(this);
    }
    FavoritePrompts& prompts = services.prompts != nullptr ? *services.prompts : *ownPrompts_;
    // state_ is a child of the screen, but the destructor deletes it explicitly.
    state_ = new SettingsScreenState(services, prompts, loadLimit, this);

    // Top bar.
    auto* bar = new ui::PageBar(QStringLiteral("設定"), this);
    QToolButton* back = bar->backButton();

    // Page 0: loading.
    auto* loading = new QWidget(this);
    auto* spinner = new QProgressBar(loading);
    spinner->setObjectName(QStringLiteral("loadingIndicator"));
    // A 0–0 range makes QProgressBar show a busy indicator with no value.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(200);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);

    // Page 1: favourites and hint.
    auto* page = new QWidget;
    // Kept for addSection and showSection, which insert into and search this layout.
    auto* pageLayout = pageLayout_ = new QVBoxLayout(page);
    pageLayout->setContentsMargins(24, 24, 24, 24);
    pageLayout->setSpacing(12);
    pageLayout->addWidget(ui::heading(QStringLiteral("⭐ お気に入り取引先"), 1.3, page));

    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("favoritesCard"));
    card->setStyleSheet(
        QStringLiteral("QFrame#favoritesCard { background: %1; border: 1px solid %2;"
                       " border-radius: 8px; }")
            .arg(ui::css(ui::Role::SurfaceLowest), ui::css(ui::Role::Divider)));
    // Kept so that refresh can insert each rebuilt row list at index 0, above the divider and the
    // buttons.
    cardLayout_ = new QVBoxLayout(card);
    cardLayout_->setContentsMargins(16, 12, 16, 16);
    cardLayout_->setSpacing(8);
    auto* line = new QFrame(card);
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::Divider)));
    cardLayout_->addWidget(line);

    auto* add = new QPushButton(ui::icon(ui::Icon::Add, ui::color(ui::Role::OnPrimary)),
                                QStringLiteral("追加"), card);
    add->setObjectName(QStringLiteral("addFavorite"));
    ui::styleFilledButton(*add);
    const QColor primary = ui::color(ui::Role::Primary);
    auto* exportButton =
        new QPushButton(ui::icon(ui::Icon::Upload, primary), QStringLiteral("エクスポート"), card);
    exportButton->setObjectName(QStringLiteral("exportFavorites"));
    auto* importButton =
        new QPushButton(ui::icon(ui::Icon::Download, primary), QStringLiteral("インポート"), card);
    importButton->setObjectName(QStringLiteral("importFavorites"));
    for (QPushButton* outlined : {exportButton, importButton}) {
        ui::styleOutlinedButton(*outlined, {.paddingVertical = 7});
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (QPushButton* button : {add, exportButton, importButton}) {
        // Ignored width together with stretch 1 gives the three buttons equal widths, whatever
        // their text.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        buttons->addWidget(button, 1);
    }
    cardLayout_->addLayout(buttons);
    pageLayout->addWidget(card);
    // Sections go right after the favourites card. The heading and the card are items 0 and 1, so
    // this is 2, and the spacing and hint heading that follow shift down as sections are inserted.
    nextSectionAt_ = pageLayout->count();

    pageLayout->addSpacing(12);
    pageLayout->addWidget(ui::heading(QStringLiteral("💡 ヒント"), 1.15, page));
    auto* hint = new QFrame(page);
    hint->setObjectName(QStringLiteral("hintCard"));
    hint->setStyleSheet(
        QStringLiteral("QFrame#hintCard { background-color: %1; border-radius: 8px; }")
            .arg(ui::css(ui::Role::InfoContainer)));
    auto* hintLayout = new QVBoxLayout(hint);
    hintLayout->setContentsMargins(16, 14, 16, 14);
    hintLayout->setSpacing(4);
    auto* hintTitle = new QLabel(QStringLiteral("💾 パソコン買い替えに備えて"), hint);
    ui::makeBold(*hintTitle);
    hintLayout->addWidget(hintTitle);
    hintLayout->addSpacing(4);
    hintLayout->addWidget(
        smallLine(QStringLiteral("エクスポートして JSON ファイルを Dropbox など"), hint));
    hintLayout->addWidget(smallLine(QStringLiteral("クラウドストレージに保存しておくと、"), hint));
    hintLayout->addWidget(
        smallLine(QStringLiteral("別のパソコンでもインポートで復元できます。"), hint));
    pageLayout->addWidget(hint);
    pageLayout->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    scroll_ = scroll;
    // A section asked for is scrolled to whenever the page's height settles, until the user
    // scrolls for themselves.
    QScrollBar* scrollBar = scroll->verticalScrollBar();
    // rangeChanged fires each time the content height changes, so the wanted section is scrolled
    // to again as the layout settles.
    connect(scrollBar, &QScrollBar::rangeChanged, this, &SettingsScreen::scrollToWantedSection);
    // Any scroll-bar action clears the target, so automatic scrolling stops.
    connect(scrollBar, &QScrollBar::actionTriggered, this, [this] { wantedSection_ = nullptr; });

    pages_ = new QStackedWidget(this);
    // Insertion order sets the indexes that refresh and scrollToWantedSection use: 0 for loading,
    // 1 for content.
    pages_->addWidget(loading);
    pages_->addWidget(scroll);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(pages_, 1);

    connect(back, &QToolButton::clicked, this, &SettingsScreen::closeRequested);
    // With state_ as the context, these connections end if the state is deleted; the dropped tasks
    // handle their own failures.
    connect(add, &QPushButton::clicked, state_, [this] { state_->askAndAddFavorite(); });
    connect(exportButton, &QPushButton::clicked, state_, [this] { state_->exportFavorites(); });
    connect(importButton, &QPushButton::clicked, state_, [this] { state_->importFavorites(); });
    connect(state_, &SettingsScreenState::changed, this, &SettingsScreen::refresh);

    // The first refresh shows the loading page, because the state starts out loading, and builds
    // rows from the still-empty list.
    refresh();
    state_->start();
}

// Each insert advances nextSectionAt_, so sections appear in the order they were added. For
// example, the first call puts spacing at 2, the heading at 3 and the card at 4, leaving 5 for the
// next section.
void SettingsScreen::addSection(const QString& title, QWidget* content) {
    QWidget* page = pageLayout_->parentWidget();
    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("sectionCard"));
    card->setStyleSheet(QStringLiteral("QFrame#sectionCard { background: %1; border: 1px solid %2;"
                                       " border-radius: 8px; }")
                            .arg(ui::css(ui::Role::SurfaceLowest), ui::css(ui::Role::Divider)));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 12, 16, 12);
    // Adding content to the card's layout makes the card its parent, which is how showSection
    // finds the card.
    cardLayout->addWidget(content);
    pageLayout_->insertSpacing(nextSectionAt_++, 12);
    pageLayout_->insertWidget(nextSectionAt_++, ui::heading(title, 1.3, page));
    pageLayout_->insertWidget(nextSectionAt_++, card);
}

// The heading is preferred so that its title ends up at the top. If the card is first or missing
// from the layout, indexOf gives 0 or -1 and the card itself is used.
void SettingsScreen::showSection(QWidget* content) {
    // The card holds the content; its heading stands just before it.
    QWidget* card = content->parentWidget();
    const int at = pageLayout_->indexOf(card);
    QLayoutItem* heading = at > 0 ? pageLayout_->itemAt(at - 1) : nullptr;
    // Only records the target; the scroll happens on the next height change or refresh.
    wantedSection_ = heading != nullptr && heading->widget() != nullptr ? heading->widget() : card;
}

// Members are destroyed before QWidget deletes its children, so without this line the state would
// outlive ownPrompts_ while it still refers to them.
SettingsScreen::~SettingsScreen() {
    // The state goes before the prompts it refers to.
    delete state_;
}

void SettingsScreen::refresh() {
    // The page shown follows only the state's loading flag.
    pages_->setCurrentIndex(state_->isLoadingFavorites() ? 0 : 1);
    // The old rows may hold the button whose click led here: delete them later.
    if (rows_ != nullptr) {
        // Hidden at once so that the old and new rows are not both drawn until the deferred delete
        // runs.
        rows_->hide();
        rows_->deleteLater();
    }
    rows_ = buildRows();
    // Index 0 places the rows above the divider and the button row.
    cardLayout_->insertWidget(0, rows_);
    if (wantedSection_) {
        // Once the new rows are laid out.
        QTimer::singleShot(0, this, &SettingsScreen::scrollToWantedSection);
    }
}

void SettingsScreen::scrollToWantedSection() {
    // On the loading page the content has no real layout yet, so scrolling waits for page 1.
    if (wantedSection_ && pages_->currentIndex() == 1) {
        scroll_->verticalScrollBar()->setValue(
            wantedSection_->mapTo(scroll_->widget(), QPoint()).y());
    }
}

QWidget* SettingsScreen::buildRows() {
    // Created without a parent; inserting it into cardLayout_ reparents it.
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("favoriteRows"));
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // An empty list shows one centred hint label instead of rows.
    if (state_->favorites().isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("お気に入りはまだ登録されていません"), rows);
        empty->setObjectName(QStringLiteral("emptyFavorites"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::TextHint)));
        empty->setContentsMargins(0, 16, 0, 16);
        layout->addWidget(empty);
        return rows;
    }
    for (const QString& name : state_->favorites()) {
        auto* row = new QWidget(rows);
        row->setObjectName(QStringLiteral("favoriteRow"));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(4, 2, 0, 2);
        auto* label = new QLabel(name, row);
        label->setObjectName(QStringLiteral("favoriteName"));
        // Plain text so that a vendor name is shown literally, never read as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        auto* edit =
            rowButton(ui::Icon::Edit, QStringLiteral("編集"), QStringLiteral("editFavorite"), row);
        auto* remove = rowButton(ui::Icon::Close, QStringLiteral("削除"),
                                 QStringLiteral("removeFavorite"), row);
        rowLayout->addWidget(label, 1);
        rowLayout->addWidget(edit);
        rowLayout->addWidget(remove);
        // The name is captured by value, so each button acts on its own row's name.
        connect(edit, &QToolButton::clicked, state_, [this, name] { state_->editFavorite(name); });
        connect(remove, &QToolButton::clicked, state_,
                [this, name] { state_->removeFavorite(name); });
        layout->addWidget(row);
    }
    return rows;
}

}  // namespace quillory::vendors
