// The real file operations: existence, folders, rename without replacing, exclusive copy.
#include "filing/posix_file_system.h"
#include "platform/errors.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <csignal>

namespace quillory::filing {
namespace {

using test::readBytes;
using test::writeBytes;

QByteArray patternBytes(int size, int seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 31 + seed * 17) % 253);
    }
    return bytes;
}

class PosixFileSystemTest : public ::testing::Test {
protected:
    QTemporaryDir dir{test::buildTempBase() + QStringLiteral("/posix-XXXXXX")};
    PosixFileSystem fs;

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString at(const QString& name) const { return dir.path() + u'/' + name; }
};

TEST_F(PosixFileSystemTest, existenceChecks_answerForEveryKindOfEntry) {
    writeBytes(at(QStringLiteral("file.pdf")), "x");
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("folder"))));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("missing")), at(QStringLiteral("dangling"))));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("folder")), at(QStringLiteral("folder-link"))));
    struct Row {
        const char* name;
        QString path;
        bool file;
        bool folder;
    };
    const Row rows[] = {
        {"a file", "file.pdf", true, false},
        {"a folder", "folder", true, true},
        {"a dangling link", "dangling", true, false},
        {"a link to a folder", "folder-link", true, true},
        {"nothing", "nothing.pdf", false, false},
        {"inside a missing folder", "none/file.pdf", false, false},
        {"below a file", "file.pdf/inner.pdf", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fs.fileExists(at(row.path)), row.file);
        EXPECT_EQ(fs.folderExists(at(row.path)), row.folder);
    }
}

TEST_F(PosixFileSystemTest, unanswerableExistence_throwsNamingThePath) {
    ASSERT_TRUE(QFile::link(at(QStringLiteral("loop")), at(QStringLiteral("loop"))));
    struct Row {
        const char* name;
        QString path;
    };
    const Row rows[] = {
        {"name too long", at(QString(300, u'n'))},
        {"link loop", at(QStringLiteral("loop/receipt.pdf"))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            fs.fileExists(row.path);
            ADD_FAILURE() << "expected an error";
        } catch (const platform::FileSystemError& error) {
            EXPECT_TRUE(
                error.message().startsWith(QStringLiteral("Cannot check existence of file")))
                << error.what();
            EXPECT_TRUE(error.message().contains(row.path));
            EXPECT_EQ(error.path(), row.path);
        }
        EXPECT_THROW(fs.folderExists(row.path), platform::FileSystemError);
    }
}

TEST_F(PosixFileSystemTest, makeFolders_createsParentsAndAcceptsExisting) {
    const QString month = at(QStringLiteral("save/2024/03"));
    fs.makeFolders(month);
    EXPECT_TRUE(QFileInfo(month).isDir());
    EXPECT_NO_THROW(fs.makeFolders(month));
    writeBytes(month + QStringLiteral("/kept.pdf"), "kept");
    fs.makeFolders(month);
    EXPECT_EQ(readBytes(month + QStringLiteral("/kept.pdf")), QByteArray("kept"));
}

TEST_F(PosixFileSystemTest, makeFoldersThroughAFile_throwsNamingThePath) {
    writeBytes(at(QStringLiteral("2024")), "a file, not a folder");
    const QString month = at(QStringLiteral("2024/03"));
    try {
        fs.makeFolders(month);
        FAIL() << "expected an error";
    } catch (const platform::FileSystemError& error) {
        EXPECT_EQ(error.path(), month);
    }
    EXPECT_EQ(readBytes(at(QStringLiteral("2024"))), QByteArray("a file, not a folder"));
}

TEST_F(PosixFileSystemTest, renameNoReplace_movesToAFreeName) {
    writeBytes(at(QStringLiteral("a.pdf")), "receipt");
    fs.renameNoReplace(at(QStringLiteral("a.pdf")), at(QStringLiteral("b.pdf")));
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("a.pdf"))));
    EXPECT_EQ(readBytes(at(QStringLiteral("b.pdf"))), QByteArray("receipt"));
}

TEST_F(PosixFileSystemTest, renameNoReplace_refusesAnythingAtTheTarget) {
    writeBytes(at(QStringLiteral("a.pdf")), "receipt");
    writeBytes(at(QStringLiteral("taken.pdf")), "older");
    ASSERT_TRUE(QFile::link(at(QStringLiteral("gone")), at(QStringLiteral("dangling.pdf"))));
    for (const QString& name : {QStringLiteral("taken.pdf"), QStringLiteral("dangling.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        try {
            fs.renameNoReplace(at(QStringLiteral("a.pdf")), at(name));
            ADD_FAILURE() << "expected a refusal";
        } catch (const platform::FileSystemError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromLocal8Bit(std::strerror(EEXIST))))
                << error.what();
            EXPECT_EQ(error.path(), at(QStringLiteral("a.pdf")));
        }
    }
    EXPECT_EQ(readBytes(at(QStringLiteral("a.pdf"))), QByteArray("receipt"));
    EXPECT_EQ(readBytes(at(QStringLiteral("taken.pdf"))), QByteArray("older"));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("dangling.pdf"))).isSymLink());
}

TEST_F(PosixFileSystemTest, renameOfMissingSource_throws) {
    EXPECT_THROW(fs.renameNoReplace(at(QStringLiteral("none.pdf")), at(QStringLiteral("b.pdf"))),
                 platform::FileSystemError);
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("b.pdf"))));
}

TEST_F(PosixFileSystemTest, copyExclusive_copiesEveryByteAndKeepsTheSource) {
    struct Row {
        const char* name;
        int size;
    };
    const Row rows[] = {{"empty", 0}, {"one byte", 1}, {"several buffers", 3 * 256 * 1024 + 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray bytes = patternBytes(row.size, row.size);
        const QString source = at(QStringLiteral("in-%1.pdf").arg(row.size));
        const QString target = at(QStringLiteral("out-%1.pdf").arg(row.size));
        writeBytes(source, bytes);
        fs.copyExclusive(source, target);
        EXPECT_EQ(readBytes(target), bytes);
        EXPECT_EQ(readBytes(source), bytes);
        EXPECT_EQ(fs.fileSize(target), row.size);
    }
}

TEST_F(PosixFileSystemTest, copyExclusive_refusesAnExistingTargetAndLeavesIt) {
    writeBytes(at(QStringLiteral("in.pdf")), "new receipt");
    writeBytes(at(QStringLiteral("taken.pdf")), "older receipt");
    try {
        fs.copyExclusive(at(QStringLiteral("in.pdf")), at(QStringLiteral("taken.pdf")));
        FAIL() << "expected a refusal";
    } catch (const platform::FileSystemError& error) {
        EXPECT_EQ(error.path(), at(QStringLiteral("taken.pdf")));
    }
    EXPECT_EQ(readBytes(at(QStringLiteral("taken.pdf"))), QByteArray("older receipt"));
    EXPECT_EQ(readBytes(at(QStringLiteral("in.pdf"))), QByteArray("new receipt"));
}

TEST_F(PosixFileSystemTest, copyExclusiveOfNoRegularFile_createsNothing) {
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("folder.pdf"))));
    for (const QString& source :
         {at(QStringLiteral("none.pdf")), at(QStringLiteral("folder.pdf"))}) {
        SCOPED_TRACE(source.toStdString());
        try {
            fs.copyExclusive(source, at(QStringLiteral("out.pdf")));
            ADD_FAILURE() << "expected an error";
        } catch (const platform::FileSystemError& error) {
            EXPECT_EQ(error.path(), source);
        }
        EXPECT_FALSE(fs.fileExists(at(QStringLiteral("out.pdf"))));
    }
}

// Writes through the real system call until `budget` bytes are written, then fails or, with
// `drop`, claims to write while storing nothing more.
class StoppingFileSystem : public PosixFileSystem {
public:
    StoppingFileSystem(qint64 budget, bool drop) : budget_(budget), drop_(drop) {}

protected:
    qint64 writeSome(int fd, const char* data, qint64 size) override {
        const qint64 allowed = std::min(size, budget_);
        if (allowed == 0) {
            if (drop_) {
                return size;
            }
            errno = EIO;
            return -1;
        }
        const qint64 written = PosixFileSystem::writeSome(fd, data, allowed);
        budget_ -= std::max<qint64>(written, 0);
        return written;
    }

private:
    qint64 budget_;
    bool drop_;
};

TEST_F(PosixFileSystemTest, copyStoppingMidway_removesWhatItCreatedAndThrows) {
    const QByteArray bytes = patternBytes(600 * 1024, 3);
    writeBytes(at(QStringLiteral("in.pdf")), bytes);
    struct Row {
        const char* name;
        qint64 budget;
        bool drop;
        QString expectedStart;
    };
    const Row rows[] = {
        {"first write fails", 0, false, QStringLiteral("Cannot write copy")},
        {"fails after half", 300 * 1024, false, QStringLiteral("Cannot write copy")},
        {"claims to write the second half", 300 * 1024, true,
         QStringLiteral("Copy does not match the source's size (307200 of 614400 bytes)")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StoppingFileSystem stopping(row.budget, row.drop);
        try {
            stopping.copyExclusive(at(QStringLiteral("in.pdf")), at(QStringLiteral("out.pdf")));
            ADD_FAILURE() << "expected an error";
        } catch (const platform::FileSystemError& error) {
            EXPECT_TRUE(error.message().startsWith(row.expectedStart)) << error.what();
            EXPECT_EQ(error.path(), at(QStringLiteral("out.pdf")));
        }
        EXPECT_FALSE(fs.fileExists(at(QStringLiteral("out.pdf"))));
        EXPECT_EQ(readBytes(at(QStringLiteral("in.pdf"))), bytes);
    }
}

// Lowers the process's file size limit for one test and ignores the signal that comes with
// crossing it, so a write past the limit fails with EFBIG; restores both afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
    bool ok_ = false;
};

TEST_F(PosixFileSystemTest, diskRefusesTheSecondHalf_realCopyRemovesItsFile) {
    const QByteArray bytes = patternBytes(512 * 1024, 5);
    writeBytes(at(QStringLiteral("in.pdf")), bytes);
    {
        const FileSizeLimit limit(256 * 1024);
        ASSERT_TRUE(limit.ok());
        try {
            fs.copyExclusive(at(QStringLiteral("in.pdf")), at(QStringLiteral("out.pdf")));
            ADD_FAILURE() << "expected the write to be refused";
        } catch (const platform::FileSystemError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
                << error.what();
        }
    }
    EXPECT_FALSE(fs.fileExists(at(QStringLiteral("out.pdf"))));
    EXPECT_EQ(readBytes(at(QStringLiteral("in.pdf"))), bytes);
}

TEST_F(PosixFileSystemTest, copiesOnWorkerThreads_eachCopyComplete) {
    constexpr int kCopies = 8;
    QList<QFuture<QString>> copies;
    for (int i = 0; i < kCopies; ++i) {
        writeBytes(at(QStringLiteral("in-%1.pdf").arg(i)), patternBytes(200 * 1024 + i, i));
    }
    for (int i = 0; i < kCopies; ++i) {
        copies.append(QtConcurrent::run([this, i]() -> QString {
            try {
                fs.copyExclusive(at(QStringLiteral("in-%1.pdf").arg(i)),
                                 at(QStringLiteral("out-%1.pdf").arg(i)));
                return {};
            } catch (const platform::Error& error) {
                return error.message();
            }
        }));
    }
    for (int i = 0; i < kCopies; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copies[i].result(), QString());
        EXPECT_EQ(readBytes(at(QStringLiteral("out-%1.pdf").arg(i))),
                  patternBytes(200 * 1024 + i, i));
    }
}

TEST_F(PosixFileSystemTest, removeAndSize_actOnFilesAndRefuseMissingOnes) {
    writeBytes(at(QStringLiteral("a.pdf")), "12345");
    EXPECT_EQ(fs.fileSize(at(QStringLiteral("a.pdf"))), 5);
    fs.removeFile(at(QStringLiteral("a.pdf")));
    EXPECT_FALSE(fs.fileExists(at(QStringLiteral("a.pdf"))));
    try {
        fs.removeFile(at(QStringLiteral("a.pdf")));
        FAIL() << "expected an error";
    } catch (const platform::FileSystemError& error) {
        EXPECT_EQ(error.path(), at(QStringLiteral("a.pdf")));
        EXPECT_TRUE(error.message().contains(QString::fromLocal8Bit(std::strerror(ENOENT))));
    }
    EXPECT_THROW(fs.fileSize(at(QStringLiteral("a.pdf"))), platform::FileSystemError);
}

}  // namespace
}  // namespace quillory::filing
