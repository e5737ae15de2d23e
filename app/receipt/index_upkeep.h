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

class SaveFolderSetting;

class IndexUpkeep : public QObject {
    Q_OBJECT
public:
    // `saveFolder` and `platform` outlive this object.
    IndexUpkeep(SaveFolderSetting& saveFolder, platform::Platform& platform,
                std::shared_ptr<filing::FileSystem> fileSystem,
                std::shared_ptr<archive::ArchiveIndex> archive, QObject* parent = nullptr);

private:
    void onFolderChanged();
    QCoro::Task<void> refresh(filing::SaveFolder folder);

    SaveFolderSetting& saveFolder_;
    platform::Platform& platform_;
    filing::FilingService filing_;
    std::shared_ptr<archive::ArchiveIndex> archive_;
    QString seen_;
};

}  // namespace quillory::screen
