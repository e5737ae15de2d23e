#include "widget_prompts.h"

#include "import_choice_dialog.h"
#include "name_dialog.h"
#include "ui/dialog_wait.h"

namespace quillory::vendors {

// Each dialog is a child of the parent widget, so it dies with the screen; ui::openAndWait
// then reports kDialogDestroyed and the dialog is not touched again.

QCoro::Task<std::optional<QString>> WidgetPrompts::askName(NamePurpose purpose, QString initial) {
    if (!parent_) {
        co_return std::nullopt;
    }
    QPointer<NameDialog> dialog = new NameDialog(purpose, initial, parent_);
    co_return co_await ui::acceptedValue(dialog, &NameDialog::name);
}

QCoro::Task<std::optional<ImportChoice>> WidgetPrompts::askImportChoice(qsizetype currentCount,
                                                                        qsizetype importedCount) {
    if (!parent_) {
        co_return std::nullopt;
    }
    QPointer<ImportChoiceDialog> dialog =
        new ImportChoiceDialog(currentCount, importedCount, parent_);
    const int result = co_await ui::openAndWait(dialog.data());
    if (dialog) {
        dialog->deleteLater();
    }
    if (result == ImportChoiceDialog::kMerge) {
        co_return ImportChoice::Merge;
    }
    if (result == ImportChoiceDialog::kReplace) {
        co_return ImportChoice::Replace;
    }
    co_return std::nullopt;
}

}  // namespace quillory::vendors
