/*
 * Shows journal history in two dialogs. ReceiptHistoryDialog lists one file's events and, for a
 * withdrawn file, offers a restore button that closes the dialog with kRestoreChosen.
 * FolderHistoryDialog filters the search state's journal entries by the conditions typed into its
 * row of fields. It keeps the filtered list in shown_, so CSV export and PDF printing act on
 * exactly the rows on screen. It recomputes on every condition edit and on each changed signal
 * from the state, which is also how verification results appear.
 */
#include "history_dialogs.h"

#include "archive/search_conditions.h"
#include "history_pdf.h"
#include "search_screen_state.h"
#include "ui/dialog_heading.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quillory::screen {

namespace {

QTableWidget* historyTable(QWidget* parent) {
    // Nine columns, one per text that historyRowTexts gives for an event. Rows are read-only and
    // selected whole.
    auto* table = new QTableWidget(0, 9, parent);
    table->setObjectName(QStringLiteral("history"));
    table->setHorizontalHeaderLabels(
        {QStringLiteral("日時"), QStringLiteral("種類"), QStringLiteral("担当者"),
         QStringLiteral("理由"), QStringLiteral("取引年月日"), QStringLiteral("金額"),
         QStringLiteral("取引先"), QStringLiteral("備考"), QStringLiteral("ファイル名")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(true);
    return table;
}

void fillTable(QTableWidget* table, const std::vector<journal::JournalEntry>& entries) {
    // Setting the row count replaces the previous rows, so refilling after a filter change leaves
    // no stale lines. For example, going from 12 shown entries to 3 drops rows 3 to 11.
    table->setRowCount(int(entries.size()));
    for (int row = 0; row < int(entries.size()); ++row) {
        const QStringList texts = historyRowTexts(entries[row].event);
        for (int column = 0; column < texts.size(); ++column) {
            // The table takes ownership of each new item.
            table->setItem(row, column, new QTableWidgetItem(texts[column]));
        }
    }
    // Sized after filling, so wrapped reasons and long file names get room.
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
}

QLineEdit* conditionField(const QString& name, const QString& placeholder, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setClearButtonEnabled(true);
    return edit;
}

}  // namespace

ReceiptHistoryDialog::ReceiptHistoryDialog(const QString& fileName,
                                           const std::vector<journal::JournalEntry>& events,
                                           bool withdrawn, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("履歴"));
    resize(1000, 420);
    table_ = historyTable(this);
    fillTable(table_, events);
    auto* buttons = new QDialogButtonBox(this);
    if (withdrawn) {
        restore_ = buttons->addButton(QStringLiteral("元に戻す"), QDialogButtonBox::ActionRole);
        restore_->setObjectName(QStringLiteral("restore"));
        // Finishing with kRestoreChosen instead of accept lets the caller tell a restore request
        // apart from a plain close (reject).
        connect(restore_, &QPushButton::clicked, this, [this] { done(kRestoreChosen); });
    }
    buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::dialogHeading(QStringLiteral("履歴: ") + fileName, this));
    // The empty-history note sits above the still-shown, empty table.
    if (events.empty()) {
        layout->addWidget(new QLabel(QStringLiteral("このファイルの履歴はありません"), this));
    }
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
}

FolderHistoryDialog::FolderHistoryDialog(SearchScreenState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setWindowTitle(QStringLiteral("訂正・取消の履歴"));
    resize(1200, 640);
    from_ = conditionField(QStringLiteral("from"), QStringLiteral("開始日 YYYYMMDD"), this);
    to_ = conditionField(QStringLiteral("to"), QStringLiteral("終了日 YYYYMMDD"), this);
    minAmount_ = conditionField(QStringLiteral("minAmount"), QStringLiteral("最小金額"), this);
    maxAmount_ = conditionField(QStringLiteral("maxAmount"), QStringLiteral("最大金額"), this);
    vendor_ = conditionField(QStringLiteral("vendor"), QStringLiteral("取引先"), this);
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("kind"));
    // Index 0 carries no data and means no kind condition. Each later item stores its EventKind as
    // an int, which conditions() converts back.
    kind_->addItem(QStringLiteral("すべての種類"));
    // The order of this list is the order the kinds appear in the menu.
    for (const journal::EventKind kind :
         {journal::EventKind::Corrected, journal::EventKind::Withdrawn,
          journal::EventKind::Restored, journal::EventKind::Filed, journal::EventKind::Undone,
          journal::EventKind::Found}) {
        kind_->addItem(eventKindLabel(kind), int(kind));
    }
    auto* conditionsRow = new QHBoxLayout;
    for (QWidget* widget : {static_cast<QWidget*>(from_), static_cast<QWidget*>(to_),
                            static_cast<QWidget*>(minAmount_), static_cast<QWidget*>(maxAmount_),
                            static_cast<QWidget*>(vendor_), static_cast<QWidget*>(kind_)}) {
        conditionsRow->addWidget(widget);
    }
    table_ = historyTable(this);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("count"));
    csv_ = new QPushButton(QStringLiteral("CSVで書き出す"), this);
    csv_->setObjectName(QStringLiteral("exportCsv"));
    pdf_ = new QPushButton(QStringLiteral("PDFで印刷"), this);
    pdf_->setObjectName(QStringLiteral("printPdf"));
    verify_ = new QPushButton(QStringLiteral("整合性を確認"), this);
    verify_->setObjectName(QStringLiteral("verify"));
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    findings_ = new QLabel(this);
    findings_->setObjectName(QStringLiteral("findings"));
    findings_->setWordWrap(true);
    findings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* actions = new QHBoxLayout;
    actions->addWidget(count_, 1);
    actions->addWidget(verify_);
    actions->addWidget(csv_);
    actions->addWidget(pdf_);
    actions->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::dialogHeading(windowTitle(), this));
    layout->addLayout(conditionsRow);
    layout->addWidget(table_, 1);
    layout->addWidget(findings_);
    layout->addLayout(actions);

    for (QLineEdit* edit : {from_, to_, minAmount_, maxAmount_, vendor_}) {
        connect(edit, &QLineEdit::textChanged, this, &FolderHistoryDialog::refresh);
    }
    connect(kind_, &QComboBox::currentIndexChanged, this, &FolderHistoryDialog::refresh);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The lambdas use this dialog as their context, so they are disconnected when it is destroyed.
    // They pass shown_ as it stands at the click.
    connect(csv_, &QPushButton::clicked, this, [this] { state_.exportHistory(shown_); });
    connect(pdf_, &QPushButton::clicked, this,
            [this] { state_.printHistory(shown_, conditionsText()); });
    connect(verify_, &QPushButton::clicked, this, [this] { state_.verifyFolder(); });
    // A state change, such as a verification finishing, refreshes the table, button states and
    // findings without any user edit.
    connect(&state_, &SearchScreenState::changed, this, &FolderHistoryDialog::refresh);
    refresh();
}

HistoryConditions FolderHistoryDialog::conditions() const {
    HistoryConditions conditions;
    // Each bound is whatever archive::dateBound or amountBound make of the text. An unset bound is
    // left out of conditionsText's summary.
    conditions.from = archive::dateBound(from_->text());
    conditions.to = archive::dateBound(to_->text());
    conditions.minAmount = archive::amountBound(minAmount_->text());
    conditions.maxAmount = archive::amountBound(maxAmount_->text());
    // Trimmed, so a vendor field of only spaces sets no vendor condition.
    conditions.vendor = vendor_->text().trimmed();
    if (kind_->currentIndex() > 0) {
        // currentData is the int stored by addItem, so it maps back to the chosen EventKind.
        conditions.kind = journal::EventKind(kind_->currentData().toInt());
    }
    return conditions;
}

QString FolderHistoryDialog::conditionsText() const {
    QStringList parts;
    const HistoryConditions set = conditions();
    // A range with one side unset still prints, with that side empty. For example, only a start
    // date gives that day, then the range mark, then nothing.
    if (set.from || set.to) {
        parts << QStringLiteral("期間 %1〜%2")
                     .arg(readableDay(set.from.value_or(QString())),
                          readableDay(set.to.value_or(QString())));
    }
    if (set.minAmount || set.maxAmount) {
        parts << QStringLiteral("金額 %1〜%2")
                     .arg(set.minAmount ? QString::number(*set.minAmount) : QString(),
                          set.maxAmount ? QString::number(*set.maxAmount) : QString());
    }
    if (!set.vendor.isEmpty()) {
        parts << QStringLiteral("取引先 ") + set.vendor;
    }
    if (set.kind) {
        parts << QStringLiteral("種類 ") + eventKindLabel(*set.kind);
    }
    const QString separator = QStringLiteral("  ");
    // The folder always leads. Each set condition follows after two spaces. For example, with only
    // vendor "ABC" typed, the result is the folder, two spaces, then the vendor label and "ABC".
    return state_.historyFolder() +
           (parts.isEmpty() ? QString() : separator + parts.join(separator));
}

void FolderHistoryDialog::refresh() {
    // shown_ is recomputed from the state's full journal each time, so the filters never stack on
    // an earlier result.
    shown_ = folderHistory(state_.journalEntries(), conditions());
    fillTable(table_, shown_);
    count_->setText(QStringLiteral("%1 件").arg(shown_.size()));
    // CSV export is disabled when nothing matches; the PDF button stays enabled.
    csv_->setEnabled(!shown_.empty());
    verify_->setEnabled(!state_.isVerifying());
    findings_->setText(state_.verifyText());
    // The findings label takes no space until the state has verification text to show.
    findings_->setVisible(!state_.verifyText().isEmpty());
}

}  // namespace quillory::screen
