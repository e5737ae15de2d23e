#include "filed_index_updates.h"

#include "platform/errors.h"
#include "platform/log.h"
#include "platform/log_failures.h"
#include "reading/filed_name.h"

namespace quillory::screen {

namespace {

// The index takes each of `paths` as it now is on disk, with `values` when a filing read them
// from the document; paths outside the month folders of the save folder are left alone.
QCoro::Task<void> keepIndexInStep(std::shared_ptr<archive::ArchiveIndex> archive,
                                  QString saveFolder, QStringList paths,
                                  archive::DocumentValues values = {}) {
    for (const QString& path : paths) {
        try {
            co_await archive->updateFile(saveFolder, path, values);
        } catch (const std::exception& error) {
            platform::logLine(QStringLiteral("索引の更新エラー: ") + platform::errorText(error));
        }
    }
}

// The save folder as the filing resolved it: three levels above the filed file.
QString saveFolderOf(const filing::FiledReceipt& filed) {
    return reading::saveFolderOfFiled(filed.target);
}

}  // namespace

void indexFiled(const std::shared_ptr<archive::ArchiveIndex>& archive,
                const filing::FiledReceipt& filed) {
    if (archive) {
        platform::logFailures(keepIndexInStep(archive, saveFolderOf(filed), {filed.target},
                                              {filed.registrationNumber, filed.taxes}));
    }
}

void indexUnfiled(const std::shared_ptr<archive::ArchiveIndex>& archive,
                  const filing::FiledReceipt& filed) {
    // The source is indexed too should it lie in a month folder of the save folder.
    if (archive) {
        platform::logFailures(
            keepIndexInStep(archive, saveFolderOf(filed), {filed.target, filed.source}));
    }
}

}  // namespace quillory::screen
