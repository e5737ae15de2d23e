/*
 * Runs Qt file dialogs as coroutines. Each public operation reads the last folder for its purpose
 * from the preferences, builds a window-modal QFileDialog in it and awaits the dialog through
 * runDialog. On a choice it stores the chosen path's folder back. Preference failures are logged
 * and never stop a dialog, and with no preferences service every dialog starts in the home folder.
 * Dialogs are held through QPointer because their parent window may delete them while they are
 * open.
 */
#include "file_dialogs.h"

#include "platform/errors.h"
#include "platform/log.h"
#include "platform/preference_keys.h"
#include "ui/dialog_wait.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>

namespace quillory::host {

namespace {

// Shows `dialog` window-modally and completes with the paths it accepted, or none. The dialog
// is deleted here whatever happens, unless its parent window deleted it first.
QCoro::Task<QStringList> runDialog(QPointer<QFileDialog> dialog) {
    // The guard also runs when the coroutine is destroyed mid-wait. If the parent already deleted
    // the dialog, the QPointer is null and the delete does nothing.
    const auto cleanup = qScopeGuard([dialog] { delete dialog.data(); });
    const int result = co_await ui::openAndWait(dialog.data());
    // Checked after the wait, since the dialog may have been deleted while open.
    if (dialog.isNull() || result != QDialog::Accepted) {
        co_return QStringList();
    }
    co_return dialog->selectedFiles();
}

QCoro::Task<std::optional<QString>> runSingleDialog(QPointer<QFileDialog> dialog) {
    const QStringList chosen = co_await runDialog(dialog);
    if (chosen.isEmpty()) {
        co_return std::nullopt;
    }
    co_return chosen.first();
}

// The folder last used under `key` while it still exists; otherwise the home folder (never
// the working folder the program happened to be started in).
QCoro::Task<QString> startFolder(platform::Preferences* preferences, QString key) {
    if (preferences != nullptr) {
        try {
            const std::optional<QString> last = co_await preferences->read(key);
            // A stored folder that was deleted or left empty falls back to home.
            if (last && !last->isEmpty() && QFileInfo(*last).isDir()) {
                co_return *last;
            }
        } catch (const std::exception& error) {
            platform::logLine(QStringLiteral("前回のフォルダを読めません: ") +
                              platform::errorText(error));
        }
    }
    co_return QDir::homePath();
}

QCoro::Task<void> rememberFolder(platform::Preferences* preferences, QString key, QString folder) {
    if (preferences == nullptr) {
        co_return;
    }
    // Errors are only logged, so a chosen path is still returned when saving its folder fails.
    try {
        co_await preferences->write(key, folder);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("使ったフォルダを保存できません: ") +
                          platform::errorText(error));
    }
}

// Where the chosen `path` (a file, or for `isFolder` a folder) lies, for the next dialog.
QString folderOf(const QString& path, bool isFolder) {
    // For example, file "/home/u/a.pdf" gives "/home/u", and folder "/home/u/x/" gives
    // "/home/u/x".
    return isFolder ? QDir::cleanPath(path) : QFileInfo(path).absolutePath();
}

}  // namespace

FileDialogs::FileDialogs(QWidget* window, PreferencesLookup preferences)
    : window_(window), preferences_(std::move(preferences)) {}

platform::Preferences* FileDialogs::preferences() const {
    // Looked up on each call, since the preferences service is registered after this one; with no
    // lookup given the result is nullptr.
    return preferences_ ? preferences_() : nullptr;
}

QString nameFilterFor(const QStringList& extensions) {
    QStringList labels;
    QStringList patterns;
    for (const QString& extension : extensions) {
        labels << extension.toUpper();
        patterns << QStringLiteral("*.") + extension.toLower()
                 << QStringLiteral("*.") + extension.toUpper();
    }
    // An extension with no letters, such as "123", gives "*.123" twice, and it is kept once. For
    // example, {"pdf","Csv"} gives "PDF CSV (*.pdf *.PDF *.csv *.CSV)".
    patterns.removeDuplicates();
    return labels.join(u' ') + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

// Each operation takes what it needs from this object before its first wait: the service may
// be gone when a dialog closes.

QCoro::Task<std::optional<QString>> FileDialogs::openFile(QString title, QStringList extensions) {
    platform::Preferences* const store = preferences();
    const QPointer<QWidget> window = window_;
    // openFile and openFiles with the same extensions share this key, and so share their last
    // folder.
    const QString key = platform::preference_keys::lastFolder(QStringLiteral("open"), extensions);
    const QString start = co_await startFolder(store, key);
    // A window already gone leaves a null parent, and the dialog opens without one.
    QPointer<QFileDialog> dialog = new QFileDialog(window.data(), title, start);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // With no extensions there is no filter, so every file is offered.
    if (!extensions.isEmpty()) {
        dialog->setNameFilter(nameFilterFor(extensions));
    }
    const std::optional<QString> chosen = co_await runSingleDialog(dialog);
    if (chosen) {
        // Only an accepted choice updates the remembered folder; a cancel leaves the old one.
        co_await rememberFolder(store, key, folderOf(*chosen, false));
    }
    co_return chosen;
}

QCoro::Task<QStringList> FileDialogs::openFiles(QString title, QStringList extensions) {
    platform::Preferences* const store = preferences();
    const QPointer<QWidget> window = window_;
    const QString key = platform::preference_keys::lastFolder(QStringLiteral("open"), extensions);
    const QString start = co_await startFolder(store, key);
    QPointer<QFileDialog> dialog = new QFileDialog(window.data(), title, start);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    if (!extensions.isEmpty()) {
        dialog->setNameFilter(nameFilterFor(extensions));
    }
    const QStringList chosen = co_await runDialog(dialog);
    if (!chosen.isEmpty()) {
        // Only the first chosen file's folder is remembered.
        co_await rememberFolder(store, key, folderOf(chosen.first(), false));
    }
    co_return chosen;
}

QCoro::Task<std::optional<QString>> FileDialogs::chooseFolder() {
    platform::Preferences* const store = preferences();
    const QPointer<QWidget> window = window_;
    // Choosing a folder has no extensions, so all callers share one key.
    const QString key = platform::preference_keys::lastFolder(QStringLiteral("choose_folder"), {});
    const QString start = co_await startFolder(store, key);
    QPointer<QFileDialog> dialog = new QFileDialog(window.data(), QString(), start);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    // ShowDirsOnly hides files, so only folders can be picked.
    dialog->setOption(QFileDialog::ShowDirsOnly);
    const std::optional<QString> chosen = co_await runSingleDialog(dialog);
    if (chosen) {
        co_await rememberFolder(store, key, folderOf(*chosen, true));
    }
    co_return chosen;
}

QCoro::Task<std::optional<QString>> FileDialogs::saveFile(QString title, QString proposedName,
                                                          QStringList extensions) {
    platform::Preferences* const store = preferences();
    const QPointer<QWidget> window = window_;
    const QString key = platform::preference_keys::lastFolder(QStringLiteral("save"), extensions);
    const QString start = co_await startFolder(store, key);
    QPointer<QFileDialog> dialog = new QFileDialog(window.data(), title, start);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!extensions.isEmpty()) {
        dialog->setNameFilter(nameFilterFor(extensions));
        // A name typed without an extension gets the first one.
        dialog->setDefaultSuffix(extensions.first());
    }
    // Preselects the proposed name in the start folder.
    dialog->selectFile(proposedName);
    const std::optional<QString> chosen = co_await runSingleDialog(dialog);
    if (chosen) {
        co_await rememberFolder(store, key, folderOf(*chosen, false));
    }
    co_return chosen;
}

}  // namespace quillory::host
