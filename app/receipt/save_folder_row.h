#pragma once
// The save-folder row: "保存先:", the folder (a link that opens it) and "変更".

#include <QFrame>

class QLabel;
class QPushButton;

namespace quillory::screen {

class ReceiptScreenState;

class SaveFolderRow : public QFrame {
    Q_OBJECT
public:
    SaveFolderRow(ReceiptScreenState& state, QWidget* parent);
    void refresh();

    QLabel* folderLabel() const { return folder_; }
    QPushButton* changeButton() const { return change_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFolderText();
    bool set() const;

    ReceiptScreenState& state_;
    QLabel* folder_;
    QPushButton* change_;
};

}  // namespace quillory::screen
