#pragma once
// The PDFs that lie in the month folders of a save folder, with their size and modification
// time.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace quillory::archive {

struct FileOnDisk {
    QString path;  // relative to the save folder, "YYYY/MM/name.pdf"
    qint64 size = 0;
    qint64 modified = 0;  // milliseconds since the epoch
};

// The size and modification time of what is at `path`, following links, when it is a regular
// file; nullopt otherwise. Read straight from the system: QFileInfo::lastModified() converts to
// local time, which looks at the time zone file on every call and cost most of a refresh.
struct FileStamp {
    qint64 size = 0;
    qint64 modified = 0;  // milliseconds since the epoch
};
std::optional<FileStamp> fileStamp(const QString& path);

// Every file ending in ".pdf" (any letter case) directly in {saveFolder}/{YYYY}/{MM}/, where
// YYYY is four ASCII digits and MM two; other folders and deeper ones are not the filing's.
// In no particular order. Throws platform::FileSystemError when the save folder itself can't
// be read.
std::vector<FileOnDisk> scanSaveFolder(const QString& saveFolder);

}  // namespace quillory::archive
