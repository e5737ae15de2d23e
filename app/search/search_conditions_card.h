#pragma once
// The search page's conditions: date from and to, amount from and to, vendor (with the known
// vendors offered as the user types) and memo, a hint for a condition that can't be read yet,
// and a button that clears them all.

#include <QFrame>

class QCompleter;
class QLabel;
class QLineEdit;
class QPushButton;
class QStringListModel;

namespace quillory::ui {
class TextFieldController;
}  // namespace quillory::ui

namespace quillory::screen {

class SearchScreenState;

class SearchConditionsCard : public QFrame {
    Q_OBJECT
public:
    SearchConditionsCard(SearchScreenState& state, QWidget* parent);
    void refresh();

    QLineEdit* dateFromField() const { return dateFrom_; }
    QLineEdit* dateToField() const { return dateTo_; }
    QLineEdit* amountMinField() const { return amountMin_; }
    QLineEdit* amountMaxField() const { return amountMax_; }
    QLineEdit* vendorField() const { return vendor_; }
    QLineEdit* memoField() const { return memo_; }
    QLabel* hintLabel() const { return hint_; }
    QPushButton* clearButton() const { return clear_; }
    QCompleter* vendorCompleter() const { return completer_; }

private:
    QLineEdit* field(const ui::TextFieldController& controller,
                     void (SearchScreenState::*onEdited)(const QString&, int),
                     const QString& placeholder, const QString& name);

    SearchScreenState& state_;
    QLineEdit* dateFrom_;
    QLineEdit* dateTo_;
    QLineEdit* amountMin_;
    QLineEdit* amountMax_;
    QLineEdit* vendor_;
    QLineEdit* memo_;
    QLabel* hint_;
    QPushButton* clear_;
    QCompleter* completer_;
    QStringListModel* vendors_;
};

}  // namespace quillory::screen
