#include "filed_index_updates.h"

#include "platform/errors.h"
#include "platform/log.h"
#include "platform/log_failures.h"

namespace quillory::screen {

namespace {

// The index takes each of `paths` as it now is on disk; paths outside the month folders of the
// save folder are left alone.
QCoro::Task<void> keepIndexInStep(std::shared_ptr<archive::ArchiveIndex> archive,
                                  QString saveFolder, QStringList paths) {
    for (const QString& path : paths) {
        try {
            co_await archive->updateFile(saveFolder, path);
        } catch (const std::exception& error) {
            platform::logLine(QStringLiteral("索引の更新エラー: ") + platform::errorText(error));
        }
    }
}

// The save folder as the filing resolved it: three levels above the filed file.
QString saveFolderOf(const filing::FiledReceipt& filed) {
    return filed.target.section(u'/', 0, -4);
}

}  // namespace

void indexFiled(const std::shared_ptr<archive::ArchiveIndex>& archive,
                const filing::FiledReceipt& filed) {
    if (archive) {
        platform::logFailures(keepIndexInStep(archive, saveFolderOf(filed), {filed.target}));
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
