#pragma once
// Keeps the index of filed receipts in step with the save folder the receipt screen uses: a
// refresh (listing, then hashing on workers) whenever that folder becomes another one, the
// folder restored at start included.

#include "archive/archive_index.h"
#include "filing/filing_service.h"
#include "platform/platform.h"

#include <QObject>
#include <memory>

namespace quillory::screen {

class ReceiptScreenState;

class IndexUpkeep : public QObject {
    Q_OBJECT
public:
    // `state` and `platform` outlive this object.
    IndexUpkeep(ReceiptScreenState& state, platform::Platform& platform,
                std::shared_ptr<filing::FileSystem> fileSystem,
                std::shared_ptr<archive::ArchiveIndex> archive, QObject* parent = nullptr);

private:
    void onStateChanged();
    QCoro::Task<void> refresh(filing::SaveFolder folder);

    ReceiptScreenState& state_;
    platform::Platform& platform_;
    filing::FilingService filing_;
    std::shared_ptr<archive::ArchiveIndex> archive_;
    QString seen_;
};

}  // namespace quillory::screen
