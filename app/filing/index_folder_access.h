#pragma once
// The save folder as an index operation needs it: resolved through its bookmark, with access
// to it opened for the operation and closed after it, as the filing does.

#include "filing/filing_service.h"
#include "platform/bookmarks.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace quillory::filing {

struct IndexFolder {
    QString path;
    bool accessing = false;  // access was opened and must be closed
};

// nullopt when the save folder is not set.
QCoro::Task<std::optional<IndexFolder>> openIndexFolder(filing::FilingService filing,
                                                        platform::Bookmarks& bookmarks,
                                                        filing::SaveFolder folder);
QCoro::Task<void> closeIndexFolder(platform::Bookmarks& bookmarks, IndexFolder folder);

}  // namespace quillory::filing
