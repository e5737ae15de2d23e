#pragma once
// The favourites prompts shown as window-modal dialogs over a widget.

#include "vendors/favorite_prompts.h"

#include <QPointer>
#include <QWidget>

namespace quillory::vendors {

class WidgetPrompts : public FavoritePrompts {
public:
    explicit WidgetPrompts(QWidget* parent) : parent_(parent) {}

    QCoro::Task<std::optional<QString>> askName(NamePurpose purpose, QString initial) override;
    QCoro::Task<std::optional<ImportChoice>> askImportChoice(qsizetype currentCount,
                                                             qsizetype importedCount) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace quillory::vendors
