#pragma once
// Access to the save folder around one operation: opened only when a bookmark exists, closed
// only when opening said yes. Failures are logged, never thrown.

#include "platform/bookmarks.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace quillory::filing {

// Asks for access to `folder` when `bookmark` is not empty and logs "{startLabel}: true|false",
// or the refusal; true only when access was granted.
QCoro::Task<bool> openFolderAccess(platform::Bookmarks& bookmarks, QString folder, QString bookmark,
                                   QString startLabel);

// Releases access and logs `stopLine`, or the refusal.
QCoro::Task<void> closeFolderAccess(platform::Bookmarks& bookmarks, QString folder,
                                    QString stopLine);

}  // namespace quillory::filing
