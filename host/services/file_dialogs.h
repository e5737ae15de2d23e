#pragma once
// File and folder choosers as Qt file dialogs, window-modal on the main window and awaited
// without a nested event loop.

#include "platform/file_dialogs.h"

#include <QPointer>
#include <QWidget>

namespace quillory::host {

class FileDialogs : public platform::FileDialogs {
public:
    // `window` is the parent the dialogs are modal on; it may go away before this object.
    explicit FileDialogs(QWidget* window);

    QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) override;
    QCoro::Task<QStringList> openFiles(QString title, QStringList extensions) override;
    QCoro::Task<std::optional<QString>> chooseFolder() override;
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString proposedName,
                                                 QStringList extensions) override;

private:
    QPointer<QWidget> window_;
};

// "PDF (*.pdf *.PDF)" for {"pdf"}: both letter cases, since name filters of the native
// dialogs on Linux match case-sensitively.
QString nameFilterFor(const QStringList& extensions);

}  // namespace quillory::host
