/*
 * Exercises Bookmarks against real folders in a temporary directory: make turns a folder into
 * text, and resolve turns that text back into its path. The text is checked byte for byte as
 * unpadded base64url of compact JSON holding the path, device and inode. Because of those members,
 * a bookmark stops resolving once its folder is removed or replaced by another folder or a file.
 * Malformed texts and paths that are not folders raise errors. Every asynchronous call is run to
 * completion through runAsync.
 */
#include "services/bookmarks.h"
#include "platform/errors.h"
#include "run_async.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quillory::host {
namespace {

using test::runAsync;

// Fails the current test when stat fails, and then returns the zeroed struct.
struct stat statOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

// Reverse of base64Url, used to read back the JSON inside a bookmark.
QByteArray decode(const QString& text) {
    return QByteArray::fromBase64(text.toLatin1(), QByteArray::Base64UrlEncoding);
}

// Encodes the way bookmarks are expected to be: URL alphabet and no trailing '=' padding.
QString base64Url(const QByteArray& bytes) {
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

class BookmarksTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    Bookmarks bookmarks;

    QString makeFolder(const QString& name) {
        const QString path = temp.path() + u'/' + name;
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
};

TEST_F(BookmarksTest, madeForAFolder_resolvesToItsPath) {
    // Spaces, non-ASCII letters, a quote and a backslash must all survive the round trip; the last
    // two need JSON escaping.
    for (const QString& name : {QStringLiteral("receipts"), QStringLiteral("領収書 2024"),
                                QStringLiteral("quote\"back\\slash")}) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = makeFolder(name);
        const QString text = runAsync(bookmarks.make(folder));
        EXPECT_EQ(runAsync(bookmarks.resolve(text)), folder);
    }
}

TEST_F(BookmarksTest, text_isUnpaddedBase64UrlOfCompactJsonInPathDevInoOrder) {
    const QString folder = makeFolder(QStringLiteral("領収書"));
    const QString text = runAsync(bookmarks.make(folder));
    const struct stat info = statOf(folder);

    // Members in path, dev, ino order with no spaces, with dev and ino written as unsigned
    // decimals taken from stat.
    const QByteArray expected =
        "{\"path\":\"" + folder.toUtf8() +
        "\",\"dev\":" + QByteArray::number(static_cast<qulonglong>(info.st_dev)) +
        ",\"ino\":" + QByteArray::number(static_cast<qulonglong>(info.st_ino)) + "}";
    EXPECT_EQ(decode(text), expected);
    EXPECT_EQ(text, base64Url(expected));
    // The URL alphabet replaces + and / with - and _, and the padding is dropped, so none of these
    // three may appear.
    EXPECT_FALSE(text.contains(u'=')) << text.toStdString();
    EXPECT_FALSE(text.contains(u'+')) << text.toStdString();
    EXPECT_FALSE(text.contains(u'/')) << text.toStdString();
}

TEST_F(BookmarksTest, makeForSomethingThatIsNoFolder_throwsFileSystemErrorWithPath) {
    const QString file = temp.path() + QStringLiteral("/receipt.pdf");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Both a plain file and a missing path must fail, and the error's path() must be the path that
    // was passed in.
    for (const QString& path : {file, temp.path() + QStringLiteral("/missing")}) {
        SCOPED_TRACE(path.toStdString());
        try {
            runAsync(bookmarks.make(path));
            ADD_FAILURE() << "no error";
        } catch (const platform::FileSystemError& error) {
            EXPECT_EQ(error.path(), path);
        }
    }
}

TEST_F(BookmarksTest, folderRemoved_resolveThrowsFileSystemError) {
    const QString folder = makeFolder(QStringLiteral("receipts"));
    const QString text = runAsync(bookmarks.make(folder));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_THROW(runAsync(bookmarks.resolve(text)), platform::FileSystemError);
}

TEST_F(BookmarksTest, anotherFolderAtTheSamePath_resolveThrowsFileSystemError) {
    const QString folder = makeFolder(QStringLiteral("receipts"));
    const QString text = runAsync(bookmarks.make(folder));
    // The replacement exists while the original does, so it cannot reuse its inode.
    const QString replacement = makeFolder(QStringLiteral("replacement"));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().rename(replacement, folder));
    ASSERT_TRUE(QDir(folder).exists());

    // The path matches but the device and inode differ, so the old bookmark is refused.
    EXPECT_THROW(runAsync(bookmarks.resolve(text)), platform::FileSystemError);
    // A fresh bookmark of the new folder resolves again.
    EXPECT_EQ(runAsync(bookmarks.resolve(runAsync(bookmarks.make(folder)))), folder);
}

TEST_F(BookmarksTest, folderReplacedByAFile_resolveThrowsFileSystemError) {
    const QString folder = makeFolder(QStringLiteral("receipts"));
    const QString text = runAsync(bookmarks.make(folder));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile file(folder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The path exists again, but it is a file and no longer the bookmarked folder.
    EXPECT_THROW(runAsync(bookmarks.resolve(text)), platform::FileSystemError);
}

TEST_F(BookmarksTest, textThatIsNoBookmark_resolveThrowsError) {
    const QString folder = makeFolder(QStringLiteral("receipts"));
    const struct stat info = statOf(folder);
    const QByteArray dev = QByteArray::number(static_cast<qulonglong>(info.st_dev));
    const QByteArray ino = QByteArray::number(static_cast<qulonglong>(info.st_ino));
    const QByteArray path = folder.toUtf8();
    struct Row {
        const char* name;
        QString text;
    };
    // Each row breaks one thing: the encoding, the JSON shape, a member's type, the inode's sign
    // or its fraction. The last row cuts the base64 text to 20 characters.
    const Row rows[] = {
        {"empty", QString()},
        {"not base64", QStringLiteral("***")},
        {"not latin-1", QStringLiteral("領収書")},
        {"not JSON", base64Url("receipts")},
        {"a JSON array", base64Url("[1,2,3]")},
        {"path only", base64Url("{\"path\":\"" + path + "\"}")},
        {"path not a text", base64Url("{\"path\":7,\"dev\":" + dev + ",\"ino\":" + ino + "}")},
        {"dev as a text",
         base64Url("{\"path\":\"" + path + "\",\"dev\":\"" + dev + "\",\"ino\":" + ino + "}")},
        {"negative inode",
         base64Url("{\"path\":\"" + path + "\",\"dev\":" + dev + ",\"ino\":-" + ino + "}")},
        {"fractional inode",
         base64Url("{\"path\":\"" + path + "\",\"dev\":" + dev + ",\"ino\":" + ino + ".5}")},
        {"truncated", base64Url("{\"path\":\"" + path + "\",\"dev\":" + dev).left(20)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Any platform::Error is accepted; no subtype is pinned for these rows.
        EXPECT_THROW(runAsync(bookmarks.resolve(row.text)), platform::Error);
    }
    // The same members, well formed, do resolve: the rows above fail for their form alone.
    EXPECT_EQ(runAsync(bookmarks.resolve(base64Url("{\"path\":\"" + path + "\",\"dev\":" + dev +
                                                   ",\"ino\":" + ino + "}"))),
              folder);
}

// startAccess answers true only for an existing folder. stopAccess answers true for every row,
// including paths whose access never started.
TEST_F(BookmarksTest, access_startAnswersWhetherTheFolderExistsAndStopAnswersTrue) {
    const QString folder = makeFolder(QStringLiteral("receipts"));
    const QString file = temp.path() + QStringLiteral("/receipt.pdf");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Row {
        const char* name;
        QString path;
        bool started;
    };
    const Row rows[] = {
        {"existing folder", folder, true},
        {"missing folder", temp.path() + QStringLiteral("/missing"), false},
        {"a file", file, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(runAsync(bookmarks.startAccess(row.path)), row.started);
        EXPECT_TRUE(runAsync(bookmarks.stopAccess(row.path)));
    }
}

}  // namespace
}  // namespace quillory::host
