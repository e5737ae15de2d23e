/*
 * Builds the vendor picker's view from VendorPickerDialogState. The search field feeds the state's
 * query, and every changed signal rebuilds the scrolled content. That content is either the
 * sections (favourites with remove, add, export and import; history with use counts; built-in
 * names) or a no-results notice. Tiles report clicks back to the state, and its chosen signal
 * stores the name and accepts the dialog. Messages the state shows go to a bar inside the dialog.
 */
#include "vendor_picker_dialog.h"

#include "ui/colors.h"
#include "ui/control_styles.h"
#include "ui/dialog_wait.h"
#include "ui/icons.h"
#include "ui/message_bar_host.h"
#include "vendors/builtin_vendors.h"
#include "vendors/vendor_tile.h"
#include "vendors/widget_prompts.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillory::vendors {

namespace {

QLabel* sectionHeader(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    ui::makeBold(*label);
    // The extra top margin sets each section apart from the divider above it.
    label->setContentsMargins(4, 12, 4, 4);
    return label;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // The colour is set through the style sheet, so the plain line takes the divider role's
    // colour.
    line->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::Divider)));
    return line;
}

// Shows the bars asked for in the dialog's own bar.
class BarMessenger : public ui::Messenger {
public:
    explicit BarMessenger(ui::MessageBarHost& host) : host_(host) {}
    void showMessage(ui::MessageBar bar) override { host_.show(std::move(bar)); }
    void hideMessage() override { host_.dismiss(); }

private:
    ui::MessageBarHost& host_;
};

}  // namespace

VendorPickerDialog::VendorPickerDialog(VendorServices services, VendorCounts vendorCounts,
                                       QWidget* parent, QStringList builtIn)
    : QDialog(parent),
      messageBar_(new ui::MessageBarHost(this)),
      messenger_(std::make_unique<BarMessenger>(*messageBar_)) {
    if (services.prompts == nullptr) {
        // Without caller prompts, the dialog makes and owns its own.
        ownPrompts_ = std::make_unique<WidgetPrompts>(this);
    }
    FavoritePrompts& prompts = services.prompts != nullptr ? *services.prompts : *ownPrompts_;
    // The dialog is window-modal: its bars (and their buttons) show inside it.
    const VendorServices own{services.preferences, services.fileDialogs, services.clock,
                             *messenger_, services.prompts};
    state_ = new VendorPickerDialogState(own, prompts, std::move(vendorCounts),
                                         builtIn.isEmpty() ? builtInVendors() : builtIn, this);

    setWindowTitle(QStringLiteral("取引先を選択"));
    setWindowModality(Qt::WindowModal);
    // Fixed width, and height at most 600: a long list scrolls rather than growing the dialog.
    setFixedWidth(480);
    setMaximumHeight(600);
    resize(480, 600);

    auto* title = new QLabel(QStringLiteral("取引先を選択"), this);
    QFont titleFont = title->font();
    // The title is 1.35 times the normal point size, and bold.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    titleFont.setBold(true);
    title->setFont(titleFont);

    search_ = new QLineEdit(this);
    search_->setPlaceholderText(QStringLiteral("取引先を検索..."));
    search_->addAction(ui::icon(ui::Icon::Search, ui::color(ui::Role::TextMuted)),
                       QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(true);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(search_);
    layout->addWidget(scroll_, 1);

    // Typing updates the state's query; the state's changed signal rebuilds the list through
    // refresh.
    connect(search_, &QLineEdit::textChanged, state_, &VendorPickerDialogState::setSearchQuery);
    connect(state_, &VendorPickerDialogState::changed, this, &VendorPickerDialog::refresh);
    connect(state_, &VendorPickerDialogState::chosen, this, &VendorPickerDialog::onChosen);

    // The first build happens before the favourites load starts, so the dialog shows at once with
    // what is already known.
    refresh();
    search_->setFocus();
    state_->loadFavorites();
}

// Deleting explicitly matters here. The unique_ptr members are destroyed right after this body,
// while Qt deletes children only later in ~QObject, which would leave the state outliving them.
VendorPickerDialog::~VendorPickerDialog() {
    // The state goes before the prompts and the messenger it refers to.
    delete state_;
}

QCoro::Task<std::optional<QString>> VendorPickerDialog::show(QWidget* parent,
                                                             VendorServices services,
                                                             VendorCounts vendorCounts) {
    QPointer<VendorPickerDialog> dialog =
        new VendorPickerDialog(services, std::move(vendorCounts), parent);
    // The dialog is held by a QPointer, which becomes null if the dialog is deleted while the wait
    // runs.
    co_return co_await ui::acceptedValue(dialog, &VendorPickerDialog::chosenName);
}

void VendorPickerDialog::onChosen(const QString& name) {
    // Stored before accept(), so chosenName() is set by the time the result is read.
    chosen_ = name;
    accept();
}

void VendorPickerDialog::refresh() {
    // Set only when different: setText emits textChanged back into the state and moves the cursor,
    // which would disturb typing.
    if (search_->text() != state_->searchQuery()) {
        search_->setText(state_->searchQuery());
    }
    // The scroll position is kept across the rebuild, so a removal or a load doesn't jump the list
    // to the top.
    const int position = scroll_->verticalScrollBar()->value();
    QWidget* content = state_->showsNoResults() ? buildNoResults() : buildSections();
    // The old content may hold the button whose click led here: delete it later.
    if (QWidget* old = scroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    scroll_->setWidget(content);
    // The new content is sized before restoring, since the scroll bar clamps the value to its
    // current range.
    content->adjustSize();
    scroll_->verticalScrollBar()->setValue(position);
}

QWidget* VendorPickerDialog::buildSections() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString query = state_->searchQuery();

    // The favourites section appears only once they are loaded; until then only history and
    // built-ins show.
    if (state_->favoritesLoaded()) {
        layout->addWidget(sectionHeader(QStringLiteral("⭐ お気に入り"), content));
        for (const QString& name : state_->favoritesShown()) {
            auto* tile = new VendorTile(VendorTile::Kind::Favorite, name, content);
            auto* remove = new QToolButton;
            remove->setObjectName(QStringLiteral("removeFavorite"));
            remove->setIcon(ui::icon(ui::Icon::Close, ui::color(ui::Role::TextMuted)));
            remove->setToolTip(QStringLiteral("お気に入りから削除"));
            remove->setAutoRaise(true);
            remove->setCursor(Qt::ArrowCursor);
            tile->setTrailing(remove);
            // With state_ as context, the connection ends with the state. The name is captured by
            // value, so each tile carries its own copy.
            connect(tile, &VendorTile::clicked, state_, [this, name] { state_->choose(name); });
            connect(remove, &QToolButton::clicked, state_,
                    [this, name] { state_->removeFavorite(name); });
            layout->addWidget(tile);
        }
        // The add, export and import rows show only when there is no search query.
        if (query.isEmpty()) {
            auto* add = new VendorTile(VendorTile::Kind::AddRow,
                                       QStringLiteral("新しい取引先を追加"), content);
            auto* plus = new QLabel;
            plus->setPixmap(ui::icon(ui::Icon::Add, ui::color(ui::Role::Primary)).pixmap(20, 20));
            // Clicks on the icon pass through to the tile beneath.
            plus->setAttribute(Qt::WA_TransparentForMouseEvents);
            add->setLeading(plus);
            connect(add, &VendorTile::clicked, state_, [this] { state_->askAndAddFavorite(); });
            layout->addWidget(add);

            const QColor primary = ui::color(ui::Role::Primary);
            auto* exportButton = new QPushButton(ui::icon(ui::Icon::Upload, primary),
                                                 QStringLiteral("エクスポート"), content);
            exportButton->setObjectName(QStringLiteral("exportFavorites"));
            auto* importButton = new QPushButton(ui::icon(ui::Icon::Download, primary),
                                                 QStringLiteral("インポート"), content);
            importButton->setObjectName(QStringLiteral("importFavorites"));
            for (QPushButton* button : {exportButton, importButton}) {
                // Not auto-default, so Enter in the search field doesn't press export or import.
                button->setAutoDefault(false);
            }
            connect(exportButton, &QPushButton::clicked, state_,
                    [this] { state_->exportFavorites(); });
            connect(importButton, &QPushButton::clicked, state_,
                    [this] { state_->importFavorites(); });
            auto* buttons = new QHBoxLayout;
            buttons->setContentsMargins(4, 4, 4, 8);
            buttons->setSpacing(8);
            buttons->addWidget(exportButton, 1);
            buttons->addWidget(importButton, 1);
            layout->addLayout(buttons);
        }
        layout->addWidget(divider(content));
    }

    const VendorCounts history = state_->historyShown();
    if (!history.isEmpty()) {
        layout->addWidget(sectionHeader(QStringLiteral("📋 履歴"), content));
        for (const auto& [name, count] : history) {
            auto* tile = new VendorTile(VendorTile::Kind::History, name, content);
            // The use count, e.g. 3 → "3回".
            auto* countLabel = new QLabel(QStringLiteral("%1回").arg(count));
            countLabel->setObjectName(QStringLiteral("useCount"));
            QFont small = countLabel->font();
            small.setPointSizeF(small.pointSizeF() * 0.85);
            countLabel->setFont(small);
            countLabel->setStyleSheet(
                QStringLiteral("color: %1;").arg(ui::css(ui::Role::TextMuted)));
            countLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
            tile->setTrailing(countLabel);
            connect(tile, &VendorTile::clicked, state_,
                    [this, chosen = name] { state_->choose(chosen); });
            layout->addWidget(tile);
        }
        layout->addWidget(divider(content));
    }

    const QStringList builtIn = state_->builtInShown();
    if (!builtIn.isEmpty()) {
        layout->addWidget(sectionHeader(QStringLiteral("📚 内蔵候補"), content));
        for (const QString& name : builtIn) {
            auto* tile = new VendorTile(VendorTile::Kind::BuiltIn, name, content);
            connect(tile, &VendorTile::clicked, state_, [this, name] { state_->choose(name); });
            layout->addWidget(tile);
        }
    }
    // The stretch keeps a short list at the top of the scroll area.
    layout->addStretch(1);
    return content;
}

QWidget* VendorPickerDialog::buildNoResults() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("noResults"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 48, 16, 16);
    layout->setSpacing(12);

    auto* icon = new QLabel(content);
    icon->setPixmap(
        ui::icon(ui::Icon::SearchOff, ui::color(ui::Role::OutlineVariant)).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);

    auto* line = new QLabel(QLatin1Char('"') + state_->searchQuery() + QLatin1Char('"') +
                                QStringLiteral(" に一致する取引先が見つかりません"),
                            content);
    line->setObjectName(QStringLiteral("noResultsLine"));
    // Plain text, so a query that looks like markup is shown exactly as typed.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignCenter);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::TextSecondary)));

    auto* hint = new QLabel(QStringLiteral("取引先名の欄に直接入力して追加してください"), content);
    hint->setObjectName(QStringLiteral("noResultsHint"));
    QFont small = hint->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    hint->setFont(small);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::TextHint)));

    layout->addWidget(icon);
    layout->addWidget(line);
    layout->addWidget(hint);
    layout->addStretch(1);
    return content;
}

}  // namespace quillory::vendors
