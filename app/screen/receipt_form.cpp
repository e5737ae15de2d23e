/*
 * Builds the receipt form's date, amount, vendor and memo fields with chip rows for the date and
 * amount candidates. Each field is bound both ways to a TextFieldController held in
 * PdfTestPageState. The free functions choose heading and placeholder texts from whether a value
 * is selected. refresh() re-reads the state to restyle the fields, rebuild the chips only when
 * they change and enable the confirm button. Chip clicks, edits, the vendor pick button and
 * confirm all go to the state, which owns every value. The form only shows them.
 */
#include "receipt_form.h"

#include "candidate_chip.h"
#include "color_scheme.h"
#include "flow_layout.h"
#include "icons.h"
#include "pdf_test_page_state.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory::screen {

// Uses the marked heading while no date is selected.
QString dateHeading(const QString& selectedDate) {
    return selectedDate.isEmpty() ? QStringLiteral("🔴 📅 日付候補(クリックで選択 or 入力)")
                                  : QStringLiteral("📅 日付候補(クリックで選択)");
}

// Three cases: empty gets the required marker, exactly "0" gets the yellow "can still be
// confirmed" marker, anything else is plain. For example "00" is not "0", so it gets the plain
// heading.
QString amountHeading(const QString& selectedAmount) {
    if (selectedAmount.isEmpty()) {
        return QStringLiteral("🔴 💰 金額候補(クリックで選択 or 入力)");
    }
    if (selectedAmount == QStringLiteral("0")) {
        return QStringLiteral("🟡 💰 金額候補(0円ですが確定可能)");
    }
    return QStringLiteral("💰 金額候補(クリックで選択)");
}

// Shows a hint marker while no vendor is set.
QString vendorHeading(const QString& selectedVendor) {
    return selectedVendor.isEmpty() ? QStringLiteral("💡 🏢 取引先(編集可能)")
                                    : QStringLiteral("🏢 取引先(編集可能)");
}

// Uses the warning placeholder with the expected format while no date is selected.
QString datePlaceholder(const QString& selectedDate) {
    return selectedDate.isEmpty()
               ? QStringLiteral("⚠️ 日付を入力してください (YYYYMMDD)")
               : QStringLiteral("日付 (YYYYMMDD)");
}

QString amountPlaceholder(const QString& selectedAmount) {
    return selectedAmount.isEmpty()
               ? QStringLiteral("⚠️ 金額を入力してください (数字のみ)")
               : QStringLiteral("金額 (数字のみ)");
}

QString vendorPlaceholder(const QString& selectedVendor) {
    // Once a vendor is set, the field shows no placeholder at all.
    return selectedVendor.isEmpty() ? QStringLiteral("💡 取引先を入力してください") : QString();
}

namespace {

// The most chips one list shows.
constexpr qsizetype kMaxChips = 50;

// Bold 14 px label with no text; its text is set later.
QLabel* heading(QWidget* parent) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(14);
    label->setFont(font);
    return label;
}

// The field frame: thin grey when fine, thick in `alert` when a value needs attention; while
// focused the primary colour, or `alert`.
QString fieldStyle(const QColor* alert) {
    // Example: with no alert, the idle frame is 1px grey and the focused frame is 2px primary.
    // With an alert colour, both idle and focused frames are 2px in that colour.
    const QString normal = QStringLiteral("1px solid #9E9E9E");
    const QString focused = alert != nullptr
                                ? QStringLiteral("2px solid %1").arg(alert->name())
                                : QStringLiteral("2px solid %1").arg(colors::kPrimary.name());
    const QString idle =
        alert != nullptr ? QStringLiteral("2px solid %1").arg(alert->name()) : normal;
    return QStringLiteral(
               "QLineEdit { border: %1; border-radius: 6px; padding: 8px 10px;"
               " background: white; }"
               " QLineEdit:focus { border: %2; }")
        .arg(idle, focused);
}

QLineEdit* field(QWidget* parent, bool monospace) {
    auto* edit = new QLineEdit(parent);
    edit->setClearButtonEnabled(false);
    edit->setMinimumHeight(38);
    if (monospace) {
        edit->setFont(monospaceFont(15));
    }
    return edit;
}

}  // namespace

ReceiptForm::ReceiptForm(PdfTestPageState& state, QWidget* parent) : QFrame(parent), state_(state) {
    setObjectName(QStringLiteral("receiptForm"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#receiptForm { background: #E3F2FD; border: 1px solid #90CAF9;"
                       " border-radius: 10px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(8);

    dateHeading_ = heading(this);
    dateChipArea_ = new QWidget(this);
    dateChipFlow_ = new FlowLayout(dateChipArea_);
    date_ = field(this, true);
    // Lets eventFilter see left-button releases on the date field.
    date_->installEventFilter(this);

    amountHeading_ = heading(this);
    amountChipArea_ = new QWidget(this);
    amountChipFlow_ = new FlowLayout(amountChipArea_);
    amount_ = field(this, true);
    // Asks input methods for a numeric layout; it does not restrict what can be typed.
    amount_->setInputMethodHints(Qt::ImhPreferNumbers);

    vendorHeading_ = heading(this);
    vendor_ = field(this, false);
    pick_ = new QPushButton(QStringLiteral("候補"), this);
    pick_->setIcon(icons::icon(icons::Shape::Search, colors::kPrimary));
    pick_->setCursor(Qt::PointingHandCursor);
    pick_->setMinimumHeight(38);
    // Keeps the icon before the text whatever the application's layout direction.
    pick_->setLayoutDirection(Qt::LeftToRight);
    pick_->setStyleSheet(QStringLiteral("QPushButton { padding: 6px 12px; color: %1; }")
                             .arg(colors::kPrimary.name()));
    // The drop-down arrow stands after the word, as a menu button's would.
    auto* arrow = new QLabel(pick_);
    arrow->setPixmap(icons::icon(icons::Shape::DropDown, colors::kPrimary).pixmap(16, 16));
    // Clicks on the arrow fall through to the button.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The trailing spaces leave room for the arrow laid over the button's right end.
    pick_->setText(QStringLiteral("候補    "));
    // A layout on the button itself, with a stretch, pushes the arrow to the right edge 8 pixels
    // in.
    auto* pickRow = new QHBoxLayout(pick_);
    pickRow->setContentsMargins(0, 0, 8, 0);
    pickRow->addStretch(1);
    pickRow->addWidget(arrow);

    auto* memoHeading = heading(this);
    memoHeading->setText(QStringLiteral("📝 品名・メモ(任意)"));
    memo_ = field(this, false);
    memo_->setPlaceholderText(
        QStringLiteral("例: コピー用紙、切手代(ファイル名の日付と金額の間に挿入されます)"));
    // The memo is never marked, so its style is set once here. The other fields are styled in
    // refresh().
    memo_->setStyleSheet(fieldStyle(nullptr));

    confirm_ = new QPushButton(QStringLiteral("この名前で確定する"), this);
    confirm_->setIcon(icons::icon(icons::Shape::CheckCircle, Qt::white));
    confirm_->setIconSize(QSize(20, 20));
    confirm_->setMinimumHeight(46);
    confirm_->setCursor(Qt::PointingHandCursor);
    QFont bold = confirm_->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    confirm_->setFont(bold);
    confirm_->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                       " border-radius: 8px; padding: 8px; }"
                       " QPushButton:disabled { background: #BDBDBD; color: #F5F5F5; }"
                       " QPushButton:hover:!disabled { background: %2; }")
            .arg(colors::kPrimary.name(), colors::kPrimary.darker(115).name()));

    column->addWidget(dateHeading_);
    column->addWidget(dateChipArea_);
    column->addWidget(date_);
    column->addSpacing(6);
    column->addWidget(amountHeading_);
    column->addWidget(amountChipArea_);
    column->addWidget(amount_);
    column->addSpacing(6);
    column->addWidget(vendorHeading_);
    auto* vendorRow = new QHBoxLayout;
    vendorRow->addWidget(vendor_, 1);
    vendorRow->addWidget(pick_);
    column->addLayout(vendorRow);
    column->addSpacing(6);
    column->addWidget(memoHeading);
    column->addWidget(memo_);
    column->addSpacing(10);
    column->addWidget(confirm_);

    // Each field is paired with its controller and its edit handler in the state.
    bind(date_, state_._dateController, &PdfTestPageState::onDateEdited);
    bind(amount_, state_._amountController, &PdfTestPageState::onAmountEdited);
    bind(vendor_, state_._vendorController, &PdfTestPageState::onVendorEdited);
    bind(memo_, state_._memoController, &PdfTestPageState::onMemoEdited);
    // Clicking starts the state's vendor-pick task through launch.
    connect(pick_, &QPushButton::clicked, this, [this] { state_.launch(state_.pickVendor()); });
    connect(confirm_, &QPushButton::clicked, this, [this] {
        // Clicking does nothing while no name can be built, even if the button is still enabled.
        if (!state_._suggestedFileName().isEmpty()) {
            state_.launch(state_._confirmRename());
        }
    });
    // Tab runs date, amount, vendor, pick, memo, confirm, matching the column order.
    setTabOrder(date_, amount_);
    setTabOrder(amount_, vendor_);
    setTabOrder(vendor_, pick_);
    setTabOrder(pick_, memo_);
    setTabOrder(memo_, confirm_);
    // Gives headings, placeholders, frames, chips and the button their first state.
    refresh();
}

// Binds in both directions. Controller changes set the edit's text only when it differs, because
// QLineEdit::setText clears the undo history, then always move the cursor. User typing arrives
// through textEdited, which setText never emits, so a programmatic update does not loop back into
// the state.
void ReceiptForm::bind(QLineEdit* edit, TextFieldController& controller,
                       void (PdfTestPageState::*onEdited)(const QString&, int)) {
    edit->setText(controller.text());
    // With the edit as context, the connection ends when the edit is destroyed.
    connect(&controller, &TextFieldController::changed, edit, [edit, &controller] {
        if (edit->text() != controller.text()) {
            edit->setText(controller.text());
        }
        edit->setCursorPosition(controller.cursorPosition());
    });
    connect(edit, &QLineEdit::textEdited, this, [this, edit, onEdited](const QString& text) {
        (state_.*onEdited)(text, edit->cursorPosition());
    });
}

void ReceiptForm::rebuildChips(FlowLayout* flow, QWidget* area, const QStringList& candidates,
                               const QString& selected, bool isDate) {
    // Drops the previous chips before the new ones are added.
    flow->clear();
    // A long document can hold thousands of candidates; the best-ranked ones come first, and
    // thousands of chips would only freeze the window while they are built.
    const qsizetype shown = std::min(candidates.size(), kMaxChips);
    for (const QString& candidate : candidates.first(shown)) {
        // The candidate is captured by value, and isDate picks which state method receives it.
        auto onClick = [this, candidate, isDate] {
            if (isDate) {
                state_.selectDate(candidate);
            } else {
                state_.selectAmount(candidate);
            }
        };
        // Every candidate equal to the selection is drawn selected, so duplicates are all marked.
        auto* chip = _buildChip(candidate == selected, candidate, onClick, area);
        flow->addWidget(chip);
        chip->show();  // at once, not when the layout's queued show arrives
    }
    if (candidates.size() > shown) {
        auto* more = new QLabel(QStringLiteral("ほか %1 件").arg(candidates.size() - shown), area);
        more->setStyleSheet(QStringLiteral("color: #757575; padding: 8px 4px;"));
        flow->addWidget(more);
        more->show();
    }
    // An empty list hides the whole row. updateGeometry lets the column recompute the row's height
    // after the chips changed.
    area->setVisible(!candidates.isEmpty());
    area->updateGeometry();
}

void ReceiptForm::refresh() {
    // All values come from the state; the form keeps only what its chips last showed.
    const QString& date = state_._selectedDate;
    const QString& amount = state_._selectedAmount;
    const QString& vendor = state_._selectedVendor;

    dateHeading_->setText(dateHeading(date));
    amountHeading_->setText(amountHeading(amount));
    vendorHeading_->setText(vendorHeading(vendor));
    date_->setPlaceholderText(datePlaceholder(date));
    amount_->setPlaceholderText(amountPlaceholder(amount));
    vendor_->setPlaceholderText(vendorPlaceholder(vendor));
    // Date and amount frames turn to the required colour while empty; an amount the state reports
    // as zero gets the zero colour. An empty vendor gets its own colour.
    date_->setStyleSheet(fieldStyle(date.isEmpty() ? &colors::kRequired : nullptr));
    amount_->setStyleSheet(fieldStyle(amount.isEmpty()         ? &colors::kRequired
                                      : state_._isAmountZero() ? &colors::kZero
                                                               : nullptr));
    vendor_->setStyleSheet(fieldStyle(vendor.isEmpty() ? &colors::kVendor : nullptr));

    // Chips are rebuilt only when what they show changed, so a click never deletes the chip
    // whose signal is being delivered for nothing.
    if (shownDateChips_ != state_._dateCandidates || shownDateSelection_ != date) {
        // Copies are kept as the baseline for the next comparison. Example: clicking the chip that
        // is already selected changes neither list nor selection, so nothing is rebuilt.
        shownDateChips_ = state_._dateCandidates;
        shownDateSelection_ = date;
        rebuildChips(dateChipFlow_, dateChipArea_, shownDateChips_, date, true);
    }
    if (shownAmountChips_ != state_._amountCandidates || shownAmountSelection_ != amount) {
        shownAmountChips_ = state_._amountCandidates;
        shownAmountSelection_ = amount;
        rebuildChips(amountChipFlow_, amountChipArea_, shownAmountChips_, amount, false);
    }
    // Enabling depends only on a name being buildable; the date, amount and vendor checks are not
    // consulted.
    confirm_->setEnabled(!state_._suggestedFileName().isEmpty());
}

bool ReceiptForm::eventFilter(QObject* watched, QEvent* event) {
    // Runs after the field placed the cursor, so a filled-in date leaves it at the end.
    if (watched == date_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        state_.onDateFieldTapped();
    }
    // The event is always passed on, so the field still handles the release itself.
    return QFrame::eventFilter(watched, event);
}

}  // namespace quillory::screen
