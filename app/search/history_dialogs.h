#pragma once
// The history views: "履歴" of one receipt (every event of its file, old names included, and
// "元に戻す" for a withdrawn one) and "訂正・取消の履歴" of the whole folder (searchable by date
// range, amount, vendor and event kind; CSV, PDF and "整合性を確認").

#include "journal/journal.h"
#include "receipt_history.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quillory::screen {

class SearchScreenState;

// The result code of the receipt history when "元に戻す" was chosen.
inline constexpr int kRestoreChosen = 2;

class ReceiptHistoryDialog : public QDialog {
    Q_OBJECT
public:
    // `withdrawn`: the receipt lies in the withdrawn folder and may be restored.
    ReceiptHistoryDialog(const QString& fileName, const std::vector<journal::JournalEntry>& events,
                         bool withdrawn, QWidget* parent);

    QTableWidget* table() const { return table_; }
    QPushButton* restoreButton() const { return restore_; }  // null unless withdrawn

private:
    QTableWidget* table_;
    QPushButton* restore_ = nullptr;
};

class FolderHistoryDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the events and the check's findings from `state`, which outlives it.
    FolderHistoryDialog(SearchScreenState& state, QWidget* parent);

    // The conditions the fields give; a date or amount not read yet counts as none.
    HistoryConditions conditions() const;
    // The events shown, in their order.
    const std::vector<journal::JournalEntry>& shown() const { return shown_; }

    QLineEdit* fromEdit() const { return from_; }
    QLineEdit* toEdit() const { return to_; }
    QLineEdit* minAmountEdit() const { return minAmount_; }
    QLineEdit* maxAmountEdit() const { return maxAmount_; }
    QLineEdit* vendorEdit() const { return vendor_; }
    QComboBox* kindBox() const { return kind_; }
    QTableWidget* table() const { return table_; }
    QPushButton* csvButton() const { return csv_; }
    QPushButton* pdfButton() const { return pdf_; }
    QPushButton* verifyButton() const { return verify_; }
    QLabel* findingsLabel() const { return findings_; }

private:
    void refresh();
    // The folder and the conditions set, for the printed page's second line.
    QString conditionsText() const;

    SearchScreenState& state_;
    std::vector<journal::JournalEntry> shown_;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* minAmount_;
    QLineEdit* maxAmount_;
    QLineEdit* vendor_;
    QComboBox* kind_;
    QTableWidget* table_;
    QLabel* count_;
    QPushButton* csv_;
    QPushButton* pdf_;
    QPushButton* verify_;
    QLabel* findings_;
};

}  // namespace quillory::screen
