#pragma once
// The filing's file-system refusals: what failed and where in Japanese, the system's reason after.

#include "platform/errors.h"

#include <QString>

namespace quillory::filing {

// "コピーを書き込めません: /path (Input/output error)". A FileSystemError, so callers that
// tell file-system refusals from other failures keep doing so; the path is in the text.
class FileOperationError : public platform::FileSystemError {
public:
    FileOperationError(const QString& failed, const QString& where, const QString& reason)
        : FileSystemError(failed + QStringLiteral(": ") + where +
                              (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')'),
                          QString()),
          where_(where) {}
    // The path the failed operation concerned.
    const QString& where() const { return where_; }

private:
    QString where_;
};

// A rename without replacing found its target taken (EEXIST).
class NameTakenError : public FileOperationError {
public:
    using FileOperationError::FileOperationError;
};

}  // namespace quillory::filing
