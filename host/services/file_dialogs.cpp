#include "file_dialogs.h"

#include "ui/dialog_wait.h"

#include <QFileDialog>
#include <QScopeGuard>

namespace quillory::host {

namespace {

// Shows `dialog` window-modally and completes with the paths it accepted, or none. The dialog
// is deleted here whatever happens, unless its parent window deleted it first.
QCoro::Task<QStringList> runDialog(QPointer<QFileDialog> dialog) {
    const auto cleanup = qScopeGuard([dialog] { delete dialog.data(); });
    const int result = co_await ui::openAndWait(dialog.data());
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

}  // namespace

FileDialogs::FileDialogs(QWidget* window) : window_(window) {}

QString nameFilterFor(const QStringList& extensions) {
    QStringList labels;
    QStringList patterns;
    for (const QString& extension : extensions) {
        labels << extension.toUpper();
        patterns << QStringLiteral("*.") + extension.toLower()
                 << QStringLiteral("*.") + extension.toUpper();
    }
    patterns.removeDuplicates();
    return labels.join(u' ') + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

QCoro::Task<std::optional<QString>> FileDialogs::openFile(QString title, QStringList extensions) {
    QPointer<QFileDialog> dialog = new QFileDialog(window_.data(), title);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!extensions.isEmpty()) {
        dialog->setNameFilter(nameFilterFor(extensions));
    }
    co_return co_await runSingleDialog(dialog);
}

QCoro::Task<QStringList> FileDialogs::openFiles(QString title, QStringList extensions) {
    QPointer<QFileDialog> dialog = new QFileDialog(window_.data(), title);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    if (!extensions.isEmpty()) {
        dialog->setNameFilter(nameFilterFor(extensions));
    }
    co_return co_await runDialog(dialog);
}

QCoro::Task<std::optional<QString>> FileDialogs::chooseFolder() {
    QPointer<QFileDialog> dialog = new QFileDialog(window_.data());
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    co_return co_await runSingleDialog(dialog);
}

QCoro::Task<std::optional<QString>> FileDialogs::saveFile(QString title, QString proposedName,
                                                          QStringList extensions) {
    QPointer<QFileDialog> dialog = new QFileDialog(window_.data(), title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!extensions.isEmpty()) {
        dialog->setNameFilter(nameFilterFor(extensions));
        // A name typed without an extension gets the first one.
        dialog->setDefaultSuffix(extensions.first());
    }
    dialog->selectFile(proposedName);
    co_return co_await runSingleDialog(dialog);
}

}  // namespace quillory::host
