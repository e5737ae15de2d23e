/*
 * Builds the receipt confirmation form and keeps it in step with the draft that ReceiptScreenState
 * holds. The form never changes the draft itself. Typing goes through bind to DraftEditor's type*
 * methods, chip clicks go to its select* methods, and the confirm button calls state_.confirm,
 * which it does only when the draft allows it. After any change, refresh reads the draft back and
 * redraws the headings, placeholders, field frames, hints, chips, tax lines and badges. The Tab
 * chain is rebuilt from scratch each time a chip list is rebuilt, starting at an optional anchor
 * widget outside the form.
 */
#include "receipt_form.h"

#include "candidate_chip.h"
#include "candidate_chips.h"
#include "receipt_screen_state.h"
#include "registration_badges.h"
#include "tax_lines.h"
#include "ui/colors.h"
#include "ui/control_styles.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "ui/line_edit_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace quillory::screen {

// An empty date gets the leading red marker and the "pick or type" wording. Any non-empty text,
// whether it is a valid date or not, gets the plain heading.
QString dateHeading(const QString& selectedDate) {
    return selectedDate.isEmpty() ? QStringLiteral("🔴 📅 日付候補(クリックで選択 or 入力)")
                                  : QStringLiteral("📅 日付候補(クリックで選択)");
}

QString amountHeading(const QString& selectedAmount) {
    if (selectedAmount.isEmpty()) {
        return QStringLiteral("🔴 💰 金額候補(クリックで選択 or 入力)");
    }
    // This is an exact string compare, so "0" takes the yellow heading while "00" or "0.0" falls
    // through to the plain one.
    if (selectedAmount == QStringLiteral("0")) {
        return QStringLiteral("🟡 💰 金額候補(0円ですが確定可能)");
    }
    return QStringLiteral("💰 金額候補(クリックで選択)");
}

// An empty vendor is flagged with a tip marker rather than the red one that date and amount use.
QString vendorHeading(const QString& selectedVendor) {
    return selectedVendor.isEmpty() ? QStringLiteral("💡 🏢 取引先(編集可能)")
                                    : QStringLiteral("🏢 取引先(編集可能)");
}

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
    // Once a vendor is chosen this returns an empty string, so no placeholder is set then.
    return selectedVendor.isEmpty() ? QStringLiteral("💡 取引先を入力してください") : QString();
}

namespace {

// Gives a bold 13px label with no text. refresh sets the text for the three group headings, and
// the constructor sets the memo heading's.
QLabel* heading(QWidget* parent) {
    auto* label = new QLabel(parent);
    ui::makeBold(*label, 13);
    return label;
}

// The short red line under a field whose value can't go into a file name.
QLabel* hint(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(ui::css(ui::Role::Error)));
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

void showHint(QLabel* label, const QString& problem) {
    label->setText(problem);
    // An empty problem hides the label, and a hidden widget takes no room in the column, so the
    // form closes up.
    label->setVisible(!problem.isEmpty());
}

// The field frame: thin grey when fine, thick in `alert` when a value needs attention; while
// focused the primary colour, or `alert`.
constexpr std::optional<ui::Role> kNoAlert;

// %1 is the idle border, %2 the focused one and %3 the background, filled in that order by the
// final arg. For example, alert=Error gives a 2px error border both idle and focused, while
// kNoAlert gives a 1px outline idle and a 2px primary border when focused.
QString fieldStyle(std::optional<ui::Role> alert) {
    const QString normal = QStringLiteral("1px solid %1").arg(ui::css(ui::Role::Outline));
    const QString focused =
        QStringLiteral("2px solid %1").arg(ui::css(alert.value_or(ui::Role::Primary)));
    const QString idle = alert ? QStringLiteral("2px solid %1").arg(ui::css(*alert)) : normal;
    return QStringLiteral(
               "QLineEdit { border: %1; border-radius: 6px; padding: 5px 10px;"
               " background: %3; }"
               " QLineEdit:focus { border: %2; }")
        .arg(idle, focused, ui::css(ui::Role::SurfaceLowest));
}

// Restyles the field only when its look changes: setting a style sheet polishes the widget
// again, which is not wanted on every keystroke.
void setFieldLook(QLineEdit* edit, std::optional<ui::Role> alert) {
    const QString style = fieldStyle(alert);
    // fieldStyle builds the string the same way for the same alert, so an unchanged look always
    // compares equal here.
    if (edit->styleSheet() != style) {
        edit->setStyleSheet(style);
    }
}

QLineEdit* field(QWidget* parent, bool monospace) {
    auto* edit = new QLineEdit(parent);
    edit->setClearButtonEnabled(false);
    // This is the same 34px minimum as the picker button, so the vendor field and pick_ line up in
    // their shared row.
    edit->setMinimumHeight(34);
    if (monospace) {
        edit->setFont(ui::monospaceFont(15));
    }
    return edit;
}

}  // namespace

// All four widgets are parented to `parent`, which owns them. Where they sit in the layout is
// decided by the constructor.
ReceiptForm::CandidateGroup ReceiptForm::makeGroup(QWidget* parent, bool monospace) {
    return CandidateGroup{heading(parent), new CandidateChips(parent), field(parent, monospace),
                          hint(parent)};
}

ReceiptForm::ReceiptForm(ReceiptScreenState& state, QWidget* parent)
    : QFrame(parent), state_(state) {
    setObjectName(QStringLiteral("receiptForm"));
    setAttribute(Qt::WA_StyledBackground);
    // The object-name selector keeps this border and background on the form alone, so they do not
    // spread to child widgets.
    setStyleSheet(QStringLiteral("#receiptForm { background: %1; border: 1px solid %2;"
                                 " border-radius: 10px; }")
                      .arg(ui::css(ui::Role::FormContainer), ui::css(ui::Role::FormOutline)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 12);
    column->setSpacing(4);

    date_ = makeGroup(this, true);
    // The filter is what lets eventFilter see left-button releases on the date field.
    date_.field->installEventFilter(this);
    amount_ = makeGroup(this, true);
    // This is only a hint to input methods; it does not stop non-digit characters from being
    // typed.
    amount_.field->setInputMethodHints(Qt::ImhPreferNumbers);
    vendor_ = makeGroup(this, false);
    pick_ = new QPushButton(QStringLiteral("候補"), this);
    pick_->setIcon(ui::icon(ui::Icon::Search, ui::color(ui::Role::Primary)));
    pick_->setCursor(Qt::PointingHandCursor);
    pick_->setMinimumHeight(34);
    // This keeps the arrow at the right-hand end even under a right-to-left layout.
    pick_->setLayoutDirection(Qt::LeftToRight);
    pick_->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 12px; color: %1; }")
                             .arg(ui::css(ui::Role::Primary)));
    // The drop-down arrow stands after the word, as a menu button's would.
    auto* arrow = new QLabel(pick_);
    arrow->setPixmap(ui::icon(ui::Icon::DropDown, ui::color(ui::Role::Primary)).pixmap(16, 16));
    // Clicks on the arrow fall through to the button underneath.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The trailing spaces leave room for the arrow, which is laid over the button's right edge.
    pick_->setText(QStringLiteral("候補    "));
    // This layout sits on the button itself: the stretch pushes the arrow to the right and the 8px
    // margin keeps it off the edge.
    auto* pickRow = new QHBoxLayout(pick_);
    pickRow->setContentsMargins(0, 0, 8, 0);
    pickRow->addStretch(1);
    pickRow->addWidget(arrow);

    badges_ = new RegistrationBadges(this);
    taxes_ = new TaxLines(this);

    auto* memoHeading = heading(this);
    memoHeading->setText(QStringLiteral("📝 品名・メモ(任意)"));
    memo_ = field(this, false);
    memo_->setPlaceholderText(
        QStringLiteral("例: コピー用紙、切手代(ファイル名の日付と金額の間に挿入されます)"));
    memoHint_ = hint(this);

    confirm_ = new QPushButton(QStringLiteral("この名前で確定する"), this);
    confirm_->setIcon(ui::icon(ui::Icon::CheckCircle, ui::color(ui::Role::OnPrimary)));
    confirm_->setIconSize(QSize(20, 20));
    confirm_->setMinimumHeight(42);
    confirm_->setCursor(Qt::PointingHandCursor);
    ui::makeBold(*confirm_, 15);
    ui::styleFilledButton(*confirm_, {.radius = 8, .paddingHorizontal = 8});

    // The loop walks copies of the groups, but the widget pointers are the same. Tax lines go only
    // after the amount's hint, ahead of the spacing.
    for (const CandidateGroup& group : {date_, amount_}) {
        column->addWidget(group.heading);
        column->addWidget(group.chips);
        column->addWidget(group.field);
        column->addWidget(group.hint);
        // Since `group` is a copy, the amount group is recognised by its field pointer.
        if (group.field == amount_.field) {
            column->addWidget(taxes_);
        }
        column->addSpacing(2);
    }
    // The vendor's chips come under its row, which also holds the picker.
    column->addWidget(vendor_.heading);
    auto* vendorRow = new QHBoxLayout;
    vendorRow->addWidget(vendor_.field, 1);
    vendorRow->addWidget(pick_);
    column->addLayout(vendorRow);
    column->addWidget(badges_);
    column->addWidget(vendor_.hint);
    column->addWidget(vendor_.chips);
    column->addSpacing(2);
    column->addWidget(memoHeading);
    column->addWidget(memo_);
    column->addWidget(memoHint_);
    column->addSpacing(6);
    column->addWidget(confirm_);

    // ui::bindLineEdit ties each field to its draft controller. Every edit reports the text and
    // cursor position to the named DraftEditor method.
    bind(date_.field, state_.draft().dateField(), &DraftEditor::typeDate);
    // Left (or Return pressed), a readable date is written back as YYYYMMDD.
    connect(date_.field, &QLineEdit::editingFinished, this,
            [this] { state_.editor().finishDate(); });
    bind(amount_.field, state_.draft().amountField(), &DraftEditor::typeAmount);
    bind(vendor_.field, state_.draft().vendorField(), &DraftEditor::typeVendor);
    bind(memo_, state_.draft().memoField(), &DraftEditor::typeMemo);
    // The vendor picker itself is opened by the state; the button only asks for it.
    connect(pick_, &QPushButton::clicked, this, [this] { state_.chooseVendor(); });
    // The badges' offer is forwarded as the form's own signal, so the screen does not need to know
    // about RegistrationBadges.
    connect(badges_, &RegistrationBadges::loadRequested, this, &ReceiptForm::registryWanted);
    connect(date_.chips, &CandidateChips::chosen, this,
            [this](const QString& date) { state_.editor().selectDate(date); });
    connect(amount_.chips, &CandidateChips::chosen, this,
            [this](const QString& amount) { state_.editor().selectAmount(amount); });
    connect(vendor_.chips, &CandidateChips::chosen, this,
            [this](const QString& vendor) { state_.editor().selectVendor(vendor); });
    // A rebuilt chip list has new buttons, so the Tab chain must be redone to include them.
    for (const CandidateGroup& group : {date_, amount_, vendor_}) {
        connect(group.chips, &CandidateChips::rebuilt, this, &ReceiptForm::updateTabOrder);
    }
    connect(confirm_, &QPushButton::clicked, this, [this] {
        // canConfirm is checked again at click time. The Ctrl+Enter shortcut also reaches here
        // through click().
        if (state_.draft().canConfirm()) {
            state_.confirm();
        }
    });
    // The tab order and the contents are set once up front, before the state has reported any
    // change.
    updateTabOrder();
    refresh();
}

void ReceiptForm::setChipRows(int rows) {
    for (const CandidateGroup& group : {date_, amount_, vendor_}) {
        // The same row cap applies to the date, amount and vendor lists.
        group.chips->setMaxRows(rows);
    }
}

void ReceiptForm::setTabAnchor(QWidget* before) {
    // The anchor is kept so that every later rebuild from chip changes still starts the chain at
    // it.
    tabAnchor_ = before;
    updateTabOrder();
}

void ReceiptForm::updateTabOrder() {
    // Chips are made after the fields, so without this Tab would skip them: the date and
    // amount chips come right before their fields, the vendor chips under the vendor's row.
    QList<QWidget*> order = date_.chips->focusOrder();
    order << date_.field;
    order << amount_.chips->focusOrder();
    order << amount_.field << vendor_.field << pick_ << badges_->loadButton();
    order << vendor_.chips->focusOrder();
    order << memo_ << confirm_;
    // With an anchor set, Tab from it lands on the form's first entry. Without one, the chain
    // starts at the date chips.
    if (tabAnchor_ != nullptr) {
        order.prepend(tabAnchor_);
    }
    // Each neighbouring pair is linked. For example, [anchor, chip, dateField] gives anchor→chip
    // and then chip→dateField.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order.at(i - 1), order.at(i));
    }
}

void ReceiptForm::bind(QLineEdit* edit, const ui::TextFieldController& controller,
                       void (DraftEditor::*onEdited)(const QString&, int)) {
    // editor() is fetched on each edit rather than captured once. onEdited is a member pointer
    // applied to that editor.
    ui::bindLineEdit(edit, controller, [this, onEdited](const QString& text, int cursor) {
        (state_.editor().*onEdited)(text, cursor);
    });
}

// Everything shown is derived from the current draft and invoice state, so calling this twice in a
// row gives the same result.
void ReceiptForm::refresh() {
    const ReceiptDraft& draft = state_.draft();
    const QString date = draft.date();
    const QString amount = draft.amount();
    const QString vendor = draft.vendor();

    date_.heading->setText(dateHeading(date));
    amount_.heading->setText(amountHeading(amount));
    vendor_.heading->setText(vendorHeading(vendor));
    date_.field->setPlaceholderText(datePlaceholder(date));
    amount_.field->setPlaceholderText(amountPlaceholder(amount));
    vendor_.field->setPlaceholderText(vendorPlaceholder(vendor));
    const QString dateProblem = draft.dateProblem();
    const QString amountProblem = draft.amountProblem();
    const QString vendorProblem = draft.vendorProblem();
    const QString memoProblem = draft.memoProblem();
    const reading::DateEntry dateEntry = draft.dateEntry();
    // Red until the date is a real day, while it is still being typed too.
    const bool dateValid = dateEntry.state == reading::DateEntry::State::Valid;
    // A half-typed date counts as not Valid, so its frame stays red even when no problem text is
    // reported.
    setFieldLook(date_.field, !dateValid || !dateProblem.isEmpty() ? ui::Role::Error : kNoAlert);
    // Empty or problematic is red first; only then does a zero amount get the warning colour. A
    // clean non-zero amount gets no alert.
    setFieldLook(amount_.field, amount.isEmpty() || !amountProblem.isEmpty() ? ui::Role::Error
                                : draft.isAmountZero()                       ? ui::Role::Warning
                                                                             : kNoAlert);
    // A problem outranks emptiness. An empty vendor gets the Vendor role instead of Error.
    setFieldLook(vendor_.field, !vendorProblem.isEmpty() ? ui::Role::Error
                                : vendor.isEmpty()       ? ui::Role::Vendor
                                                         : kNoAlert);
    showHint(date_.hint, dateProblem);
    showHint(amount_.hint, amountProblem);
    showHint(vendor_.hint, vendorProblem);
    setFieldLook(memo_, memoProblem.isEmpty() ? kNoAlert : ui::Role::Error);
    showHint(memoHint_, memoProblem);

    // Each chip list is given its candidates plus the current value, which it uses to mark the
    // matching chip.
    amount_.chips->show(draft.amountCandidates(), amount);
    vendor_.chips->show(draft.vendorCandidates(), vendor);
    // A typed date marks the chip of the same day.
    date_.chips->show(draft.dateCandidates(), dateValid ? dateEntry.date : date);
    // The enabled state tracks canConfirm on every refresh, which is what the screen's Ctrl+Enter
    // shortcut tests.
    confirm_->setEnabled(draft.canConfirm());
    taxes_->setTaxes(draft.taxRates(), draft.taxFindings());
    // The badges take both the document's badges and whether the registry is missing.
    badges_->setBadges(state_.invoice().badges(), state_.invoice().registryMissing());
}

void ReceiptForm::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    // The base handler runs first, then the invoice check is repeated each time the form is shown
    // again.
    state_.invoice().recheck();
}

bool ReceiptForm::eventFilter(QObject* watched, QEvent* event) {
    // Runs after the field placed the cursor. Today filled in is selected whole, so that the
    // date typed next replaces it instead of being added to it.
    if (watched == date_.field && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // This is read before tapDateField, which may fill the field.
        const bool wasEmpty = date_.field->text().isEmpty();
        state_.editor().tapDateField();
        // The field is selected only when the tap filled a field that was empty. Tapping into
        // existing text keeps the cursor where the click put it.
        if (wasEmpty && !date_.field->text().isEmpty()) {
            date_.field->selectAll();
        }
    }
    // The release is not consumed; the base result is returned, so the field still handles the
    // event.
    return QFrame::eventFilter(watched, event);
}

}  // namespace quillory::screen
