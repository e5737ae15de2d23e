#pragma once
// File and folder choosers as Qt file dialogs, window-modal on the main window and awaited
// without a nested event loop.

#include "platform/file_dialogs.h"
#include "platform/preferences.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace quillory::host {

// Each dialog opens in the folder last used for its purpose (opening PDFs, saving CSV, choosing
// a folder, ...), remembered in the preferences under "last_folder_<purpose>"; the home folder
// the first time.
class FileDialogs : public platform::FileDialogs {
public:
    // Finds the preferences service, which is registered after this one (nullptr: nothing is
    // remembered).
    using PreferencesLookup = std::function<platform::Preferences*()>;

    // `window` is the parent the dialogs are modal on; it may go away before this object.
    explicit FileDialogs(QWidget* window, PreferencesLookup preferences = {});

    QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) override;
    QCoro::Task<QStringList> openFiles(QString title, QStringList extensions) override;
    QCoro::Task<std::optional<QString>> chooseFolder() override;
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString proposedName,
                                                 QStringList extensions) override;

private:
    platform::Preferences* preferences() const;

    QPointer<QWidget> window_;
    PreferencesLookup preferences_;
};

// "PDF (*.pdf *.PDF)" for {"pdf"}: both letter cases, since name filters of the native
// dialogs on Linux match case-sensitively.
QString nameFilterFor(const QStringList& extensions);

}  // namespace quillory::host
