/*
 * Builds the card of search conditions over a SearchScreenState. Six line edits for dates,
 * amounts, vendor and memo are each bound to the state's controller for that field, and they
 * report every edit with its cursor position to the matching type method. The vendor edit
 * completes from the state's known vendors, a red hint shows the state's condition problem, and
 * the clear button asks the state to clear the conditions. The widgets only pass input on, and
 * refresh pulls the vendor list and the hint back from the state; the constructor calls it once.
 */
#include "search_conditions_card.h"

#include "search_screen_state.h"
#include "ui/colors.h"
#include "ui/line_edit_binding.h"

#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>

namespace quillory::screen {

namespace {

// Bolds a copy of the label's own font, so its size and family still follow the style.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

SearchConditionsCard::SearchConditionsCard(SearchScreenState& state, QWidget* parent)
    : QFrame(parent), state_(state) {
    // The id selector keeps the border and radius on this card alone; QLabel is itself a QFrame,
    // so a plain QFrame rule would draw boxes round the captions too.
    setObjectName(QStringLiteral("conditionsCard"));
    setStyleSheet(QStringLiteral("QFrame#conditionsCard { background: %1; border: 1px solid %2;"
                                 " border-radius: 8px; }"
                                 " QLineEdit { border: 1px solid %3; border-radius: 6px;"
                                 " padding: 4px 8px; background: %1; }"
                                 " QLineEdit:focus { border: 2px solid %4; }")
                      .arg(ui::css(ui::Role::SurfaceLowest), ui::css(ui::Role::Divider),
                           ui::css(ui::Role::Outline), ui::css(ui::Role::Primary)));

    // The edits are made first because the completer and the grid below need vendor_ and the rest
    // to exist.
    dateFrom_ = field(state_.dateFromField(), &SearchScreenState::typeDateFrom,
                      QStringLiteral("YYYYMMDD"), QStringLiteral("dateFrom"));
    dateTo_ = field(state_.dateToField(), &SearchScreenState::typeDateTo,
                    QStringLiteral("YYYYMMDD"), QStringLiteral("dateTo"));
    amountMin_ = field(state_.amountMinField(), &SearchScreenState::typeAmountMin,
                       QStringLiteral("下限"), QStringLiteral("amountMin"));
    amountMax_ = field(state_.amountMaxField(), &SearchScreenState::typeAmountMax,
                       QStringLiteral("上限"), QStringLiteral("amountMax"));
    vendor_ = field(state_.vendorField(), &SearchScreenState::typeVendor,
                    QStringLiteral("取引先名の一部"), QStringLiteral("vendor"));
    memo_ = field(state_.memoField(), &SearchScreenState::typeMemo, QStringLiteral("メモの一部"),
                  QStringLiteral("memo"));

    // The card owns this model, and refresh fills it from the state's known vendors.
    vendors_ = new QStringListModel(this);
    completer_ = new QCompleter(vendors_, this);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    // Matching ignores case and may hit anywhere in a name, so typing any part of a vendor offers
    // it.
    completer_->setFilterMode(Qt::MatchContains);
    vendor_->setCompleter(completer_);
    // A name taken from the list is a condition, as if typed.
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& name) { state_.typeVendor(name, int(name.size())); });

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("conditionHint"));
    hint_->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(ui::Role::Error)));
    // Plain text keeps a problem message from being read as rich text.
    hint_->setTextFormat(Qt::PlainText);
    clear_ = new QPushButton(QStringLiteral("条件をクリア"), this);
    clear_->setObjectName(QStringLiteral("clearConditions"));
    clear_->setCursor(Qt::PointingHandCursor);
    connect(clear_, &QPushButton::clicked, this, [this] { state_.clearConditions(); });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Makes a new label on each call, because a widget can sit in only one grid cell.
    const auto until = [this] { return new QLabel(QStringLiteral("〜"), this); };
    grid->addWidget(caption(QStringLiteral("日付"), this), 0, 0);
    grid->addWidget(dateFrom_, 0, 1);
    grid->addWidget(until(), 0, 2);
    grid->addWidget(dateTo_, 0, 3);
    grid->addWidget(caption(QStringLiteral("金額"), this), 0, 5);
    grid->addWidget(amountMin_, 0, 6);
    grid->addWidget(until(), 0, 7);
    grid->addWidget(amountMax_, 0, 8);
    grid->addWidget(caption(QStringLiteral("取引先"), this), 1, 0);
    grid->addWidget(vendor_, 1, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("メモ"), this), 1, 5);
    grid->addWidget(memo_, 1, 6, 1, 3);
    grid->addWidget(hint_, 2, 1, 1, 7);
    grid->addWidget(clear_, 2, 8, Qt::AlignRight);
    // Column 4 stays empty as a 16 pt gap between the date and amount groups. Only the field
    // columns stretch, so the captions and 〜 keep their size.
    grid->setColumnMinimumWidth(4, 16);
    for (const int column : {1, 3, 6, 8}) {
        grid->setColumnStretch(column, 1);
    }
    refresh();
}

// The pointer to member lets one helper bind every edit to its own state method; the callback
// hands the text and the cursor position to it.
QLineEdit* SearchConditionsCard::field(const ui::TextFieldController& controller,
                                       void (SearchScreenState::*onEdited)(const QString&, int),
                                       const QString& placeholder, const QString& name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setMinimumHeight(32);
    ui::bindLineEdit(edit, controller, [this, onEdited](const QString& text, int cursor) {
        (state_.*onEdited)(text, cursor);
    });
    return edit;
}

void SearchConditionsCard::refresh() {
    // Setting the list resets the model, so it is replaced only when the state's vendors have
    // changed.
    if (vendors_->stringList() != state_.knownVendors()) {
        vendors_->setStringList(state_.knownVendors());
    }
    const QString problem = state_.conditionProblem();
    hint_->setText(problem);
    // The hint is hidden when there is no problem, so its row shows nothing.
    hint_->setVisible(!problem.isEmpty());
}

}  // namespace quillory::screen
