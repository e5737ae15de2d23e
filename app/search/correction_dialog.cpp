/*
 * Builds two confirm-gated dialogs. CorrectionDialog starts filled with a filed receipt's current
 * values and adds an empty reason field. Each edit to any of its five fields calls refresh, which
 * asks problem() for the first thing blocking confirmation, shows that text in the hint and
 * enables the confirm button only when there is none. ReasonDialog follows the same pattern for
 * the reason alone, with no hint label. The caller reads the result through request() or reason().
 */
#include "correction_dialog.h"

#include "reading/file_name_rule.h"
#include "ui/colors.h"
#include "ui/dialog_heading.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory::screen {

namespace {

// The object name lets each field be found by name, e.g. "date" or "reason". The minimum width
// keeps short values from shrinking the form.
QLineEdit* field(const QString& name, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(320);
    return edit;
}

QString reasonMissing() {
    return QStringLiteral("理由を入力してください");
}

}  // namespace

CorrectionDialog::CorrectionDialog(const filing::ReceiptNameValues& current, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("訂正"));
    date_ = field(QStringLiteral("date"), current.date, this);
    amount_ = field(QStringLiteral("amount"), current.amount, this);
    vendor_ = field(QStringLiteral("vendor"), current.vendor, this);
    memo_ = field(QStringLiteral("memo"), current.memo, this);
    reason_ = field(QStringLiteral("reason"), QString(), this);
    // The reason always starts empty, so a freshly opened dialog has its confirm button disabled
    // until a reason is typed.
    reason_->setPlaceholderText(QStringLiteral("訂正の理由 (必須)"));
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("hint"));
    hint_->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::Error)));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("日付"), date_);
    form->addRow(QStringLiteral("金額"), amount_);
    form->addRow(QStringLiteral("取引先"), vendor_);
    form->addRow(QStringLiteral("メモ"), memo_);
    form->addRow(QStringLiteral("理由"), reason_);
    auto* buttons = new QDialogButtonBox(this);
    confirm_ = buttons->addButton(QStringLiteral("訂正"), QDialogButtonBox::AcceptRole);
    confirm_->setObjectName(QStringLiteral("confirm"));
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::dialogHeading(windowTitle(), this));
    layout->addLayout(form);
    layout->addWidget(hint_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Every field, including the reason, re-runs the check on each keystroke, so the button and
    // hint never lag the typed text.
    for (QLineEdit* edit : {date_, amount_, vendor_, memo_, reason_}) {
        connect(edit, &QLineEdit::textChanged, this, &CorrectionDialog::refresh);
    }
    // Called once here so the first shown state already matches the prefilled values, before any
    // textChanged fires.
    refresh();
}

CorrectionRequest CorrectionDialog::request() const {
    // Values are taken untrimmed, exactly as typed. Only the checks in problem() look at trimmed
    // text.
    return {{date_->text(), amount_->text(), vendor_->text(), memo_->text()}, reason_->text()};
}

// The value check runs first, so a bad date or amount is shown even while the reason is also
// empty. The reason message appears only once every value passes.
QString CorrectionDialog::problem() const {
    const CorrectionRequest wanted = request();
    if (QString problem = filing::receiptValuesProblem(wanted.values); !problem.isEmpty()) {
        return problem;
    }
    // A reason made of only white space counts as missing. For example, "  " trims to empty, so
    // the confirm button stays disabled.
    return reading::trimWhiteSpace(wanted.reason).isEmpty() ? reasonMissing() : QString();
}

void CorrectionDialog::refresh() {
    const QString problem = this->problem();
    hint_->setText(problem);
    confirm_->setEnabled(problem.isEmpty());
}

ReasonDialog::ReasonDialog(const QString& title, const QString& text, const QString& confirmLabel,
                           QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    reason_ = field(QStringLiteral("reason"), QString(), this);
    reason_->setPlaceholderText(QStringLiteral("理由 (必須)"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("理由"), reason_);
    auto* buttons = new QDialogButtonBox(this);
    confirm_ = buttons->addButton(confirmLabel, QDialogButtonBox::AcceptRole);
    confirm_->setObjectName(QStringLiteral("confirm"));
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::dialogHeading(title, this));
    layout->addWidget(label);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Same rule as CorrectionDialog's reason check, but without a hint. The button alone shows
    // whether the dialog can be confirmed.
    const auto refresh = [this] {
        confirm_->setEnabled(!reading::trimWhiteSpace(reason_->text()).isEmpty());
    };
    connect(reason_, &QLineEdit::textChanged, this, refresh);
    // Run once so the dialog opens with its confirm button disabled.
    refresh();
}

QString ReasonDialog::reason() const {
    // Returned untrimmed; the button's enabling is the only place white space is judged.
    return reason_->text();
}

}  // namespace quillory::screen
