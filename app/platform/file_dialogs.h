#pragma once
// File and folder choosers. Each completes with the chosen path, or nullopt when the user
// cancels; a chooser that cannot be shown throws.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillory::platform {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // One existing file whose name ends in one of `extensions` ("pdf", "json").
    virtual QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) = 0;
    // Existing files, one or more, whose names end in one of `extensions`; empty when the user
    // cancels.
    virtual QCoro::Task<QStringList> openFiles(QString title, QStringList extensions) = 0;
    // One folder; no title and no initial folder.
    virtual QCoro::Task<std::optional<QString>> chooseFolder() = 0;
    // A path to write, starting from `proposedName`.
    virtual QCoro::Task<std::optional<QString>> saveFile(QString title, QString proposedName,
                                                         QStringList extensions) = 0;
};

}  // namespace quillory::platform
