/*
 * Turns a folder path into a bookmark text and back. make records the path with the device and
 * inode that stat reports for it. resolve decodes that text, checks its shape and stats the path
 * again. A bookmark resolves only while the same device and inode sit at the path, so a folder
 * moved away and replaced by a new one of the same name fails.
 */
#include "bookmarks.h"

#include "platform/errors.h"

#include <sys/stat.h>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

namespace quillory::host {

namespace {

struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// make and resolve must share these options, or texts made by one would not decode in the other.
constexpr auto base64Options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// The identity of the folder at `path`; throws FileSystemError when there is none.
FolderIdentity identityOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        throw platform::FileSystemError(QString::fromLocal8Bit(std::strerror(errno)), path);
    }
    if (!S_ISDIR(info.st_mode)) {
        throw platform::FileSystemError(QStringLiteral("Not a folder"), path);
    }
    return FolderIdentity{static_cast<std::uint64_t>(info.st_dev),
                          static_cast<std::uint64_t>(info.st_ino)};
}

platform::Error notABookmark() {
    return platform::Error(QStringLiteral("Not a folder bookmark"));
}

}  // namespace

QCoro::Task<QString> Bookmarks::make(QString folder) {
    const FolderIdentity identity = identityOf(folder);
    nlohmann::ordered_json json;
    json["path"] = folder.toStdString();
    json["dev"] = identity.device;
    json["ino"] = identity.inode;
    const std::string text = json.dump();
    co_return QString::fromLatin1(
        QByteArray(text.data(), static_cast<qsizetype>(text.size())).toBase64(base64Options));
}

QCoro::Task<QString> Bookmarks::resolve(QString bookmark) {
    const auto decoded = QByteArray::fromBase64Encoding(
        bookmark.toLatin1(), base64Options | QByteArray::AbortOnBase64DecodingErrors);
    // An empty text decodes without error to nothing, so it is rejected separately.
    if (bookmark.isEmpty() || !decoded) {
        throw notABookmark();
    }
    const QByteArray& bytes = decoded.decoded;
    // With exceptions off, malformed JSON yields a discarded value, which is_object rejects.
    const auto json = nlohmann::json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    // Unsigned only: a negative or fractional dev or ino counts as no bookmark.
    if (!json.is_object() || !json.contains("path") || !json["path"].is_string() ||
        !json.contains("dev") || !json["dev"].is_number_unsigned() || !json.contains("ino") ||
        !json["ino"].is_number_unsigned()) {
        throw notABookmark();
    }
    const auto path = QString::fromStdString(json["path"].get<std::string>());
    const FolderIdentity expected{json["dev"].get<std::uint64_t>(),
                                  json["ino"].get<std::uint64_t>()};
    const FolderIdentity actual = identityOf(path);
    if (actual.device != expected.device || actual.inode != expected.inode) {
        throw platform::FileSystemError(
            QStringLiteral("Another folder has taken the place of the bookmarked one"), path);
    }
    co_return path;
}

QCoro::Task<bool> Bookmarks::startAccess(QString folder) {
    // Nothing is granted here; a missing folder just reports false.
    co_return QFileInfo(folder).isDir();
}

QCoro::Task<bool> Bookmarks::stopAccess(QString /*folder*/) {
    co_return true;
}

}  // namespace quillory::host
