/*
 * Turns the files a user picks into import sources, and opens their bytes. findSources reads the
 * first four bytes of each file. A zip is scanned entry by entry with libarchive, and each CSV
 * entry becomes a source; any other file is taken as a CSV. In both cases the name gives the kind,
 * the full/difference flag and the date. openSource later reopens the file, and for a zip entry
 * scans the archive again up to the matching entry, so a source holds only names and never an open
 * handle.
 */
#include "registry_sources.h"

#include "platform/errors.h"

#include <archive.h>
#include <archive_entry.h>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace quillory::registry {

namespace {

// Lets ArchivePtr free the libarchive reader when it goes out of scope, also when openZip or the
// ZipEntryBytes constructor throws.
struct ArchiveDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveDeleter>;

// libarchive may have no message set; the fixed fallback keeps the reported text from being empty.
QString archiveError(archive* a) {
    const char* text = archive_error_string(a);
    return text != nullptr ? QString::fromLocal8Bit(text) : QStringLiteral("不明なエラー");
}

ArchivePtr openZip(const QString& path) {
    ArchivePtr a(archive_read_new());
    archive_read_support_format_zip(a.get());
    // Reads in blocks of 1 << 16 = 65536 bytes. Any result other than ARCHIVE_OK, a warning
    // included, counts as failure.
    if (archive_read_open_filename(a.get(), QFile::encodeName(path).constData(), 1 << 16) !=
        ARCHIVE_OK) {
        throw platform::FileSystemError(QStringLiteral("zipを開けません: ") + archiveError(a.get()),
                                        path);
    }
    return a;
}

bool isZip(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw platform::FileSystemError(
            QStringLiteral("ファイルを開けません: ") + file.errorString(), path);
    }
    // True only when the file starts with the zip local-header signature. A file shorter than four
    // bytes, or a zip that starts with another record, is treated as a CSV and must then pass the
    // name check.
    return file.read(4) == QByteArrayLiteral("PK\x03\x04");
}

// Fills the kind and date from the CSV's name; false when the name says neither.
bool nameSource(const QString& name, RegistrySource& source) {
    // Matched against the base name only, case-insensitively. For example, K_ALL_YYYYMMDD_3.csv
    // gives letter k and a full file, and diff_YYYYMMDD.csv gives a difference file; the _N suffix
    // is ignored. Static, so the pattern is compiled once.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:([hjk])_all|(diff))_(\\d{8})(?:_\\d+)?\\.csv$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QFileInfo(name).fileName());
    if (!match.hasMatch()) {
        return false;
    }
    source.date = QDate::fromString(match.captured(3), QStringLiteral("yyyyMMdd"));
    // Eight digits that are no calendar date, such as month 13, reject the name.
    if (!source.date.isValid()) {
        return false;
    }
    // Group 2 is set only for diff, so its absence marks a full file; for diff, group 1 is empty
    // and the kind stays Unknown.
    source.full = match.captured(2).isEmpty();
    const QString letter = match.captured(1).toLower();
    source.kind = letter == u"h"   ? IssuerKind::Corporation
                  : letter == u"j" ? IssuerKind::Association
                  : letter == u"k" ? IssuerKind::Individual
                                   : IssuerKind::Unknown;
    return true;
}

QString unnamedMessage(const QString& name) {
    return QStringLiteral("名前から全件データか差分データか分かりません（%1）").arg(name);
}

class FileBytes : public ByteSource {
public:
    explicit FileBytes(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::ReadOnly)) {
            throw platform::FileSystemError(
                QStringLiteral("ファイルを開けません: ") + file_.errorString(), path);
        }
    }
    qint64 read(char* data, qint64 max) override {
        const qint64 got = file_.read(data, max);
        if (got < 0) {
            throw platform::FileSystemError(
                QStringLiteral("ファイルを読めません: ") + file_.errorString(), file_.fileName());
        }
        return got;
    }

private:
    QFile file_;
};

class ZipEntryBytes : public ByteSource {
public:
    // Opens its own reader and skips entries until a name matches exactly, which leaves the reader
    // at that entry's data. A header error and a missing entry both end in the same not-found
    // error.
    ZipEntryBytes(const QString& path, const QString& entry) : path_(path), zip_(openZip(path)) {
        archive_entry* header = nullptr;
        while (archive_read_next_header(zip_.get(), &header) == ARCHIVE_OK) {
            if (QString::fromUtf8(archive_entry_pathname(header)) == entry) {
                return;
            }
            archive_read_data_skip(zip_.get());
        }
        throw platform::FileSystemError(QStringLiteral("zipの中に%1がありません").arg(entry), path);
    }
    qint64 read(char* data, qint64 max) override {
        // Returns 0 at the entry's end; a negative result throws.
        const la_ssize_t got = archive_read_data(zip_.get(), data, std::size_t(max));
        if (got < 0) {
            throw platform::FileSystemError(
                QStringLiteral("zipを読めません: ") + archiveError(zip_.get()), path_);
        }
        return got;
    }

private:
    QString path_;
    ArchivePtr zip_;
};

void addZipSources(const QString& path, std::vector<RegistrySource>& sources) {
    ArchivePtr zip = openZip(path);
    archive_entry* header = nullptr;
    int found = 0;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(zip.get(), &header)) == ARCHIVE_OK) {
        const QString entry = QString::fromUtf8(archive_entry_pathname(header));
        // The signature (.asc) and anything else that is no CSV are not read.
        if (entry.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
            RegistrySource source;
            source.path = path;
            source.entry = entry;
            // When the entry's own name tells nothing, the zip's name is tried. For
            // diff_YYYYMMDD_csv.zip, the text before _csv plus .csv gives diff_YYYYMMDD.csv. The
            // entry name stays in source.entry either way.
            if (!nameSource(entry, source) &&
                !nameSource(
                    QFileInfo(path).completeBaseName().section(QStringLiteral("_csv"), 0, 0) +
                        QStringLiteral(".csv"),
                    source)) {
                throw platform::FileSystemError(unnamedMessage(entry), path);
            }
            // An entry with no recorded size gets 0.
            source.size = archive_entry_size_is_set(header) ? archive_entry_size(header) : 0;
            sources.push_back(std::move(source));
            ++found;
        }
        // Skipped for every entry, CSV or not, because only the headers are needed here.
        archive_read_data_skip(zip.get());
    }
    // The loop stops on any status other than ARCHIVE_OK, so a warning or a failed header is
    // reported here rather than taken as the end.
    if (status != ARCHIVE_EOF) {
        throw platform::FileSystemError(
            QStringLiteral("zipを読めません: ") + archiveError(zip.get()), path);
    }
    if (found == 0) {
        throw platform::FileSystemError(QStringLiteral("zipにCSVが入っていません"), path);
    }
}

}  // namespace

QString RegistrySource::displayName() const {
    const QString file = QFileInfo(path).fileName();
    // Only the file name is used, without its folder, in both forms.
    return entry.isEmpty() ? file : file + u':' + entry;
}

std::vector<RegistrySource> findSources(const QStringList& files) {
    std::vector<RegistrySource> sources;
    // Files are handled in the given order, with no removal of duplicates. An empty list gives no
    // sources, and the first bad file aborts the whole search.
    for (const QString& path : files) {
        if (isZip(path)) {
            addZipSources(path, sources);
            continue;
        }
        RegistrySource source;
        source.path = path;
        if (!nameSource(QFileInfo(path).fileName(), source)) {
            throw platform::FileSystemError(unnamedMessage(QFileInfo(path).fileName()), path);
        }
        source.size = QFileInfo(path).size();
        sources.push_back(std::move(source));
    }
    return sources;
}

std::unique_ptr<ByteSource> openSource(const RegistrySource& source) {
    if (source.entry.isEmpty()) {
        return std::make_unique<FileBytes>(source.path);
    }
    return std::make_unique<ZipEntryBytes>(source.path, source.entry);
}

}  // namespace quillory::registry
