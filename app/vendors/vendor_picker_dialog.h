#pragma once
// The vendor picker: a window-modal dialog offering the favourites, the history and the
// built-in vendors, filtered by a search field. The view of VendorPickerDialogState.

#include "vendors/vendor_picker_dialog_state.h"
#include "vendors/vendor_search.h"
#include "vendors/vendor_services.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <memory>
#include <optional>

class QLineEdit;
class QScrollArea;

namespace quillory::ui {
class MessageBarHost;
}

namespace quillory::vendors {

class VendorPickerDialog : public QDialog {
    Q_OBJECT
public:
    // Opens the picker over `parent` and completes with the chosen name, or nullopt when the
    // dialog was closed without a choice. `vendorCounts`: name and use count, in the caller's
    // order.
    static QCoro::Task<std::optional<QString>> show(QWidget* parent, VendorServices services,
                                                    VendorCounts vendorCounts);
    using QDialog::show;

    VendorPickerDialog(VendorServices services, VendorCounts vendorCounts, QWidget* parent,
                       QStringList builtIn = {});
    ~VendorPickerDialog() override;

    VendorPickerDialogState& state() const { return *state_; }
    QLineEdit* searchField() const { return search_; }
    // The dialog's own message bar: the window's bar lies under the dialog, out of reach.
    ui::MessageBarHost* messageBar() const { return messageBar_; }
    // The name the dialog was accepted with.
    QString chosenName() const { return chosen_; }

private:
    void refresh();
    QWidget* buildSections();
    QWidget* buildNoResults();
    void onChosen(const QString& name);

    std::unique_ptr<FavoritePrompts> ownPrompts_;
    ui::MessageBarHost* messageBar_;
    std::unique_ptr<ui::Messenger> messenger_;
    VendorPickerDialogState* state_;
    QLineEdit* search_;
    QScrollArea* scroll_;
    QString chosen_;
};

}  // namespace quillory::vendors
