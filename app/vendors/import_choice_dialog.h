#pragma once
// Asks whether imported favourites are merged into the current ones or replace them.

#include <QDialog>

class QPushButton;

namespace quillory::vendors {

class ImportChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // Result codes besides Rejected (no choice).
    static constexpr int kMerge = 2;
    static constexpr int kReplace = 3;

    ImportChoiceDialog(qsizetype currentCount, qsizetype importedCount, QWidget* parent);

    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* mergeButton() const { return merge_; }
    QPushButton* replaceButton() const { return replace_; }

private:
    QPushButton* cancel_;
    QPushButton* merge_;
    QPushButton* replace_;
};

}  // namespace quillory::vendors
