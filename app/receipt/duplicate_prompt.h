#pragma once
// The question before filing a receipt that seems filed already: the same bytes are ("同じ内容の
// PDFが保存済みです"), or only the same date, amount and vendor (a softer notice).

#include "archive/duplicates.h"

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace quillory::screen {

// The dialog's title and text for `found` (which is not empty).
QString duplicateTitle(const archive::DuplicateCheck& found);
QString duplicateText(const archive::DuplicateCheck& found);

// Asks over `parent`; true only when the user pressed "それでも保存する". "やめる" (the default
// button), Escape and the window's close button answer false. Keys other than Escape answer
// only once the question has been on view for a moment, and a held key never does.
QCoro::Task<bool> askToFileDuplicate(QWidget* parent, archive::DuplicateCheck found);

}  // namespace quillory::screen
