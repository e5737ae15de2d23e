#pragma once
// Folder bookmarks without a sandbox: the text names the folder's path and its identity
// (device and inode), so a bookmark stops resolving once another folder takes that path.

#include "platform/bookmarks.h"

namespace quillory::host {

class Bookmarks : public platform::Bookmarks {
public:
    // base64url (no padding) of {"path":…,"dev":…,"ino":…}. Throws FileSystemError when
    // `folder` is not an existing folder.
    QCoro::Task<QString> make(QString folder) override;
    // The path, when the folder there is still the one the bookmark was made for; throws
    // platform::Error for text that is no bookmark, FileSystemError when it no longer resolves.
    QCoro::Task<QString> resolve(QString bookmark) override;
    // True when the folder exists.
    QCoro::Task<bool> startAccess(QString folder) override;
    // Always true: there is nothing to release.
    QCoro::Task<bool> stopAccess(QString folder) override;
};

}  // namespace quillory::host
