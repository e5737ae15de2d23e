/*
 * Builds the receipt screen and serves as the UI side of ReceiptScreenState. The state runs the
 * flow and calls back here through setUi for dialogs, messages and work after the first frame, and
 * each changed signal from it is redrawn by refresh. An app bar sits above a drop area holding the
 * scrolled form column and the extracted text, side by side or stacked depending on window size,
 * with the preview panel laid over both. Shortcuts either forward to the state or click buttons
 * only while those are enabled. Child widgets are deleted before the state they are bound to.
 */
#include "receipt_screen.h"

#include "app_bar.h"
#include "drop_area.h"
#include "duplicate_prompt.h"
#include "extracted_text_area.h"
#include "preview/preview_panel.h"
#include "proposed_name_box.h"
#include "receipt_form.h"
#include "receipt_screen_state.h"
#include "save_folder_row.h"
#include "ui/colors.h"
#include "ui/control_styles.h"
#include "ui/dialog_wait.h"
#include "ui/icons.h"
#include "ui/password_dialog.h"
#include "ui/prompt_dialog.h"
#include "vendors/vendor_picker_dialog.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>

namespace quillory::screen {

namespace {

// This is the body of the prompt that showFirstRunFolderDialog opens.
const QString kFirstRunText = QStringLiteral(
    "PDFを保存するフォルダを選んでください。\n\nリネームされたPDFは、選んだフォルダの中に\n"
    "「年/月」のフォルダで自動整理されます。\n\n💡 ヒント: 専用のフォルダ(例「領収書」)を\n"
    "使いたい場合は、先にファイルマネージャーで\n"
    "作成してから、このアプリで選択してください。");
// This is the body of the prompt that askChangeFolder opens.
const QString kChangeText = QStringLiteral(
    "💡 新規フォルダを使いたい場合は、\n先にファイルマネージャーで\n"
    "(例:「領収書」)フォルダを作成してから、\nこのアプリで選択してください。");

// The window width from which the form and the text stand side by side.
constexpr int kWideFrom = 1000;
// The window height from which each list of candidates may take two rows of chips.
constexpr int kTwoChipRowsFrom = 860;

}  // namespace

ReceiptScreen::ReceiptScreen(platform::Platform& platform,
                             std::shared_ptr<filing::FileSystem> fileSystem,
                             ui::Messenger& messenger, QWidget* parent)
    : QWidget(parent),
      platform_(platform),
      messenger_(messenger),
      state_(new ReceiptScreenState(platform, std::move(fileSystem), this)) {
    // The state learns its UI before any widget exists, but state_->start() comes last, once the
    // widgets are built and refreshed.
    state_->setUi(this);
    setObjectName(QStringLiteral("receiptScreen"));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    appBar_ = new AppBar(*state_, this);
    body_ = new DropArea(this);
    page->addWidget(appBar_);
    page->addWidget(body_, 1);

    // formColumn has no parent until setWidget hands it to the scroll area.
    auto* formColumn = new QWidget;
    auto* column = new QVBoxLayout(formColumn);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    saveFolderRow_ = new SaveFolderRow(*state_, formColumn);
    pickButton_ = new QPushButton(QStringLiteral("PDFを選択して読み込む"), formColumn);
    pickButton_->setIcon(ui::icon(ui::Icon::FileOpen, ui::color(ui::Role::OnPrimary)));
    pickButton_->setIconSize(QSize(20, 20));
    pickButton_->setMinimumHeight(40);
    pickButton_->setCursor(Qt::PointingHandCursor);
    pickButton_->setToolTip(QStringLiteral("Ctrl+O"));
    ui::styleFilledButton(*pickButton_,
                          {.radius = 8, .paddingHorizontal = 16, .fontPixelSize = 15});
    pickFolderButton_ = new QPushButton(QStringLiteral("フォルダから読み込む"), formColumn);
    pickFolderButton_->setObjectName(QStringLiteral("pickFolder"));
    pickFolderButton_->setIcon(ui::icon(ui::Icon::Folder, ui::color(ui::Role::Primary)));
    pickFolderButton_->setIconSize(QSize(18, 18));
    pickFolderButton_->setMinimumHeight(40);
    pickFolderButton_->setCursor(Qt::PointingHandCursor);
    pickFolderButton_->setToolTip(QStringLiteral("フォルダのPDFを順に読み込みます"));
    ui::styleOutlinedButton(*pickFolderButton_, {.radius = 8, .fontPixelSize = 14});
    proposedName_ = new ProposedNameBox(formColumn);
    form_ = new ReceiptForm(*state_, formColumn);
    column->addWidget(saveFolderRow_);
    auto* pickRow = new QHBoxLayout;
    pickRow->setSpacing(8);
    pickRow->addWidget(pickButton_, 3);
    pickRow->addWidget(pickFolderButton_, 2);
    column->addLayout(pickRow);
    column->addWidget(proposedName_);
    column->addWidget(form_);
    column->addStretch(1);

    // These three are children of body_ and are placed by columns_.
    formScroll_ = new QScrollArea(body_);
    formScroll_->setWidget(formColumn);
    formScroll_->setWidgetResizable(true);
    formScroll_->setFrameShape(QFrame::NoFrame);
    formScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    divider_ = new QFrame(body_);
    divider_->setFrameShape(QFrame::VLine);
    divider_->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::Divider)));
    auto* textHolder = new QWidget(body_);
    auto* textMargins = new QVBoxLayout(textHolder);
    textMargins->setContentsMargins(16, 16, 20, 20);
    textArea_ = new ExtractedTextArea(textHolder);
    textMargins->addWidget(textArea_);

    columns_ = new QBoxLayout(QBoxLayout::LeftToRight, body_);
    columns_->setContentsMargins(0, 0, 0, 0);
    columns_->setSpacing(0);
    columns_->addWidget(formScroll_, 1);
    columns_->addWidget(divider_);
    columns_->addWidget(textHolder, 1);

    // The preview is a child of body_ but not part of columns_, so it floats over the columns;
    // refresh raises it when shown.
    preview_ = new preview::PreviewPanel(state_->preview(), body_);
    preview_->hide();
    // Tab goes in reading order: the two pick buttons, the form down to its confirm button,
    // then on to the text and the preview; the scroll area around the form is no stop.
    formScroll_->setFocusPolicy(Qt::NoFocus);
    // The form continues the chain from the folder button through its tab anchor.
    setTabOrder(pickButton_, pickFolderButton_);
    form_->setTabAnchor(pickFolderButton_);
    connect(form_, &ReceiptForm::registryWanted, this, &ReceiptScreen::registrySettingsRequested);
    // The window starts with the focus on the first thing to do.
    pickButton_->setFocus();

    connect(body_, &DropArea::filesDropped, this,
            [this](const QStringList& paths) { state_->dropFiles(paths); });
    connect(body_, &DropArea::dragEntered, this, [this] { state_->dragEntered(); });
    connect(body_, &DropArea::dragLeft, this, [this] { state_->dragLeft(); });
    connect(pickButton_, &QPushButton::clicked, this, [this] { state_->pickPdf(); });
    connect(appBar_, &AppBar::searchRequested, this, &ReceiptScreen::searchRequested);
    connect(pickFolderButton_, &QPushButton::clicked, this, [this] { state_->pickFolder(); });
    auto* skip = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    connect(skip, &QShortcut::activated, this, [this] {
        // Alt+Right does nothing unless at least one receipt is waiting.
        if (!state_->waitingReceipts().isEmpty()) {
            state_->skip();
        }
    });
    // Takes back the last filing while nothing newer was filed.
    auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    undo->setContext(Qt::WindowShortcut);
    connect(undo, &QShortcut::activated, this, [this] { state_->undo(); });

    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    connect(open, &QShortcut::activated, this, [this] {
        // Ctrl+O goes through the button, so it is inert while loading, just as a click would be.
        if (pickButton_->isEnabled()) {
            pickButton_->click();
        }
    });
    // Ctrl with either Return key confirms.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* confirm = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        connect(confirm, &QShortcut::activated, this, [this] {
            // The shortcut clicks only a visible form's enabled confirm button. The button's
            // handler also checks canConfirm.
            if (form_->isVisible() && form_->confirmButton()->isEnabled()) {
                form_->confirmButton()->click();
            }
        });
    }

    // Every state change redraws the whole screen.
    connect(state_, &ReceiptScreenState::changed, this, &ReceiptScreen::refresh);
    refresh();
    // This sets the wide or stacked layout and the chip row count before any resize event arrives.
    applyLayoutMode();
    state_->start();
}

// state_ is a QObject, not a QWidget, so this pass skips it; it is destroyed later with the
// screen's other children.
ReceiptScreen::~ReceiptScreen() {
    // The widgets go first: they are bound to the state's fields and to the preview's viewer
    // controller, which the state owns.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

bool ReceiptScreen::isWide() const {
    // Measured on the top-level window: 1000px wide gives two columns, 999px stacks them.
    return windowSize().width() >= kWideFrom;
}

QSize ReceiptScreen::windowSize() const {
    return window() != nullptr ? window()->size() : size();
}

void ReceiptScreen::refresh() {
    const ReceiptScreenState& s = *state_;
    appBar_->refresh();
    saveFolderRow_->refresh();
    // A disabled button loses the focus to whatever follows it (the text); it comes back
    // to the button once the read is done, so Tab goes on into the form from there. The
    // window's focus widget counts, not the application's: a file dialog may be closing.
    QWidget* focused = window()->focusWidget();
    // The focused pick button is remembered before disabling it would push the focus elsewhere.
    if (s.isLoading() && (focused == pickButton_ || focused == pickFolderButton_)) {
        focusAfterRead_ = focused;
    }
    pickButton_->setEnabled(!s.isLoading());
    pickFolderButton_->setEnabled(!s.isLoading());
    if (!s.isLoading() && focusAfterRead_) {
        QWidget* now = window()->focusWidget();
        // The focus goes back only if it is lost or drifted into the text area. Focus the user
        // moved elsewhere is left alone.
        if (now == nullptr || textArea_->isAncestorOf(now)) {
            focusAfterRead_->setFocus(Qt::OtherFocusReason);
        }
        // This is cleared either way, so each read restores the focus at most once.
        focusAfterRead_ = nullptr;
    }
    proposedName_->show(s.shownFileName());
    // When the form goes (filed, skipped) with the focus in it, the focus goes back to the
    // first thing to do rather than on to whatever follows the form.
    const bool formShown = !s.currentFilePath().isEmpty() && !s.isLoading();
    // The focus is checked before hiding the form, because hiding moves the focus on.
    const bool focusInForm = form_->isAncestorOf(window()->focusWidget());
    form_->setVisible(formShown);
    // The pick button takes the focus only when it can, that is, when not loading.
    if (!formShown && focusInForm && pickButton_->isEnabled()) {
        pickButton_->setFocus(Qt::OtherFocusReason);
    }
    form_->refresh();
    textArea_->show(s.extractedText(), s.isLoading(), s.extractedTextIsError());
    textArea_->setRecognised(s.textIsRecognised());
    // Raising keeps the preview above the columns that share body_.
    if (s.previewShown()) {
        preview_->refresh();
        preview_->show();
        preview_->raise();
    } else {
        preview_->hide();
    }
}

void ReceiptScreen::applyLayoutMode() {
    const bool wide = isWide();
    // A tall window has room for a second row of chips; the confirm button stays in view.
    form_->setChipRows(windowSize().height() >= kTwoChipRowsFrom ? 2 : 1);
    columns_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    divider_->setVisible(wide);
    // In stacked mode the form column gets no stretch, so the text holder takes the spare height.
    columns_->setStretch(0, wide ? 1 : 0);
    // When narrow, the scroll area is capped at the column's size hint plus 4px so the form takes
    // only what it needs. When wide, there is no cap.
    formScroll_->setMaximumHeight(wide ? QWIDGETSIZE_MAX
                                       : formScroll_->widget()->sizeHint().height() + 4);
}

void ReceiptScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layout mode is recomputed on every resize, after the base handler.
    applyLayoutMode();
}

void ReceiptScreen::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Only the first paint schedules the drain. The zero-delay timer runs it after the paint event
    // returns.
    if (!painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, [this] {
            // The list is moved out before running. Callbacks queued from inside run through the
            // painted_ branch, since painted_ is already true.
            auto callbacks = std::move(afterFirstFrame_);
            afterFirstFrame_.clear();
            for (auto& callback : callbacks) {
                callback();
            }
        });
    }
}

void ReceiptScreen::afterFirstFrame(std::function<void()> callback) {
    // Even after the first paint, callbacks are deferred to the event loop rather than run inline.
    if (painted_) {
        QTimer::singleShot(0, this, std::move(callback));
    } else {
        afterFirstFrame_.push_back(std::move(callback));
    }
}

void ReceiptScreen::showMessage(ui::MessageBar bar) {
    messenger_.showMessage(std::move(bar));
}

void ReceiptScreen::hideMessage() {
    messenger_.hideMessage();
}

QCoro::Task<bool> ReceiptScreen::showFirstRunFolderDialog() {
    // Escape and the window's close button leave the app running without a save folder.
    QPointer<ui::PromptDialog> dialog =
        new ui::PromptDialog(this, QStringLiteral("保存先フォルダの設定"), kFirstRunText,
                             {{QStringLiteral("フォルダを選ぶ"), 1, true}}, true);
    // The dialog deletes itself on close, and the QPointer then becomes null.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Any result other than 1 yields false.
    co_return co_await ui::openAndWait(dialog.data()) == 1;
}

QCoro::Task<bool> ReceiptScreen::askChangeFolder() {
    QPointer<ui::PromptDialog> dialog = new ui::PromptDialog(
        this, QStringLiteral("保存先フォルダの変更"), kChangeText,
        {{QStringLiteral("キャンセル"), 0, false}, {QStringLiteral("フォルダを選ぶ"), 1, true}},
        true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Cancel returns 0, which yields false just as Escape or closing does.
    co_return co_await ui::openAndWait(dialog.data()) == 1;
}

QCoro::Task<std::optional<QString>> ReceiptScreen::pickVendor(
    QList<QPair<QString, qint64>> vendorCounts) {
    // The picker's services are built from the platform's preferences, file dialogs and clock plus
    // this screen's messenger.
    vendors::VendorServices services{*platform_.preferences, *platform_.fileDialogs,
                                     *platform_.clock, messenger_, nullptr};
    co_return co_await vendors::VendorPickerDialog::show(this, services, vendorCounts);
}

QCoro::Task<std::optional<QString>> ReceiptScreen::askPassword(QString fileName, bool wrongBefore) {
    QPointer<ui::PasswordDialog> dialog = new ui::PasswordDialog(fileName, wrongBefore, this);
    // ui::acceptedValue reads the dialog's password through the given member pointer.
    co_return co_await ui::acceptedValue(dialog, &ui::PasswordDialog::password);
}

QCoro::Task<bool> ReceiptScreen::askFileDuplicate(archive::DuplicateCheck found) {
    // The question is asked by askToFileDuplicate with this screen as parent.
    co_return co_await askToFileDuplicate(this, found);
}

void ReceiptScreen::openSettings() {
    // The screen only emits the signal; whoever listens opens the settings.
    Q_EMIT settingsRequested();
}

}  // namespace quillory::screen
