#pragma once
// The save folder as an index operation needs it: resolved through its bookmark, with access
// to it opened for the operation and closed after it, as the filing does.

#include "filing/filing_service.h"
#include "platform/bookmarks.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

namespace quillory::filing {

struct IndexFolder {
    QString path;
    bool accessing = false;  // access was opened and must be closed
};

// nullopt when the save folder is not set, or when `owner` is gone once the folder is resolved:
// `bookmarks` belongs to the platform, which may be gone by then too (the app closed), so it is
// used after that wait only while `owner` exists.
QCoro::Task<std::optional<IndexFolder>> openIndexFolder(filing::FilingService filing,
                                                        platform::Bookmarks& bookmarks,
                                                        filing::SaveFolder folder,
                                                        QPointer<const QObject> owner);
QCoro::Task<void> closeIndexFolder(platform::Bookmarks& bookmarks, IndexFolder folder);

}  // namespace quillory::filing
