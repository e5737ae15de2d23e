// The real file operations: existence, folders, rename without replacing, exclusive copy,
// hashes, the app's own atomic files, and their Japanese error texts.
#include "filing/posix_file_system.h"
#include "filing/file_errors.h"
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

// Gives size bytes with values from 0 to 252. The seed shifts the pattern, so files made with
// different seeds differ; for example, byte 1 with seed 0 is 31.
QByteArray patternBytes(int size, int seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 31 + seed * 17) % 253);
    }
    return bytes;
}

class PosixFileSystemTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder of its own, which QTemporaryDir removes at the end.
    QTemporaryDir dir{test::buildTempBase() + QStringLiteral("/posix-XXXXXX")};
    PosixFileSystem fs;

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Joins a name onto the test folder; a name may hold slashes to reach below it.
    QString at(const QString& name) const { return dir.path() + u'/' + name; }
};

// fileExists is true for any entry at the name, including a link whose target is missing.
// folderExists is true for a folder or a link to one. A missing parent, or a file used as a
// parent, gives false rather than an error.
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

// When existence cannot be decided, both checks throw rather than answering false. Here that
// happens with a 300-character name and a link that loops.
TEST_F(PosixFileSystemTest, unanswerableExistence_throwsNamingThePath) {
    // The link points at itself, so resolving "loop/receipt.pdf" never ends.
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
        } catch (const FileOperationError& error) {
            // The message is the prefix, the path, then the reason in parentheses; only the start
            // is checked because the reason differs by case.
            EXPECT_TRUE(
                error.message().startsWith(QStringLiteral("ファイルの有無を確かめられません: ") +
                                           row.path + QStringLiteral(" (")))
                << error.what();
            EXPECT_EQ(error.where(), row.path);
        }
        EXPECT_THROW(fs.folderExists(row.path), platform::FileSystemError);
    }
}

// makeFolder creates only the last folder of the path. It returns true when it made it and false
// when the folder was already there, leaving its contents alone.
TEST_F(PosixFileSystemTest, makeFolder_makesOneFolderNeverItsParents) {
    const QString year = at(QStringLiteral("save/2024"));
    // The save folder is missing: nothing is made, not even the save folder.
    try {
        fs.makeFolder(year);
        FAIL() << "expected an error";
    } catch (const FileOperationError& error) {
        // Here the whole message is checked: the prefix, the path, then the system's ENOENT text
        // in parentheses.
        EXPECT_EQ(error.message(), QStringLiteral("フォルダを作成できません: ") + year +
                                       QStringLiteral(" (") +
                                       QString::fromLocal8Bit(std::strerror(ENOENT)) + u')');
    }
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("save"))));

    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("save"))));
    EXPECT_TRUE(fs.makeFolder(year));
    EXPECT_TRUE(QFileInfo(year).isDir());
    writeBytes(year + QStringLiteral("/kept.pdf"), "kept");
    EXPECT_FALSE(fs.makeFolder(year));
    EXPECT_EQ(readBytes(year + QStringLiteral("/kept.pdf")), QByteArray("kept"));
}

// Both the file's own path and a path below the file must throw, naming the path that was asked
// for. The file must stay untouched.
TEST_F(PosixFileSystemTest, makeFolderWhereAFileIs_throwsNamingThePath) {
    writeBytes(at(QStringLiteral("2024")), "a file, not a folder");
    for (const QString& path : {at(QStringLiteral("2024")), at(QStringLiteral("2024/03"))}) {
        SCOPED_TRACE(path.toStdString());
        try {
            fs.makeFolder(path);
            ADD_FAILURE() << "expected an error";
        } catch (const FileOperationError& error) {
            EXPECT_EQ(error.where(), path);
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("フォルダを作成できません: ")));
        }
    }
    EXPECT_EQ(readBytes(at(QStringLiteral("2024"))), QByteArray("a file, not a folder"));
}

// entryKind does not follow a link: a link to a file and a dangling link both give Link. A path
// below a file gives None, not an error.
TEST_F(PosixFileSystemTest, entryKind_tellsLinksFromWhatTheyPointTo) {
    writeBytes(at(QStringLiteral("file.pdf")), "x");
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("folder"))));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("file.pdf")), at(QStringLiteral("link.pdf"))));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("none.pdf")), at(QStringLiteral("dangling.pdf"))));
    struct Row {
        const char* name;
        EntryKind expected;
    };
    const Row rows[] = {{"file.pdf", EntryKind::File}, {"folder", EntryKind::Folder},
                        {"link.pdf", EntryKind::Link}, {"dangling.pdf", EntryKind::Link},
                        {"none.pdf", EntryKind::None}, {"file.pdf/below", EntryKind::None}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fs.entryKind(at(QString::fromUtf8(row.name))), row.expected);
    }
}

TEST_F(PosixFileSystemTest, hashesAndAtomicFiles_readBackWhatWasWritten) {
    writeBytes(at(QStringLiteral("a.pdf")), "abc");
    EXPECT_EQ(fs.contentHash(at(QStringLiteral("a.pdf"))).toHex(),
              QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_THROW(fs.contentHash(at(QStringLiteral("none.pdf"))), FileOperationError);

    const QString record = at(QStringLiteral("record.json"));
    fs.writeFileAtomically(record, "first");
    // The second, longer write replaces the first completely, and the shorter "third" later leaves
    // no tail of it.
    fs.writeFileAtomically(record, "second, longer");
    EXPECT_EQ(fs.readFile(record), QByteArray("second, longer"));
    // A leftover of a write cut short beside it is simply overwritten.
    writeBytes(record + QStringLiteral(".new"), "half");
    fs.writeFileAtomically(record, "third");
    EXPECT_EQ(fs.readFile(record), QByteArray("third"));
    EXPECT_EQ(fs.folderEntries(dir.path()),
              (QStringList{QStringLiteral("a.pdf"), QStringLiteral("record.json")}));
    // Listing a missing folder gives an empty list, whereas syncing a missing folder throws.
    EXPECT_TRUE(fs.folderEntries(at(QStringLiteral("none"))).isEmpty());
    EXPECT_NO_THROW(fs.syncFolder(dir.path()));
    EXPECT_THROW(fs.syncFolder(at(QStringLiteral("none"))), FileOperationError);
}

TEST_F(PosixFileSystemTest, renameNoReplace_movesToAFreeName) {
    writeBytes(at(QStringLiteral("a.pdf")), "receipt");
    fs.renameNoReplace(at(QStringLiteral("a.pdf")), at(QStringLiteral("b.pdf")));
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("a.pdf"))));
    EXPECT_EQ(readBytes(at(QStringLiteral("b.pdf"))), QByteArray("receipt"));
}

// A regular file or even a dangling link at the target makes renameNoReplace throw NameTakenError.
// Source and target are left as they were.
TEST_F(PosixFileSystemTest, renameNoReplace_refusesAnythingAtTheTarget) {
    writeBytes(at(QStringLiteral("a.pdf")), "receipt");
    writeBytes(at(QStringLiteral("taken.pdf")), "older");
    ASSERT_TRUE(QFile::link(at(QStringLiteral("gone")), at(QStringLiteral("dangling.pdf"))));
    for (const QString& name : {QStringLiteral("taken.pdf"), QStringLiteral("dangling.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        try {
            fs.renameNoReplace(at(QStringLiteral("a.pdf")), at(name));
            ADD_FAILURE() << "expected a refusal";
        } catch (const NameTakenError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("同じ名前のファイルがあります: ") + at(name));
            EXPECT_EQ(error.where(), at(name));
        }
    }
    EXPECT_EQ(readBytes(at(QStringLiteral("a.pdf"))), QByteArray("receipt"));
    EXPECT_EQ(readBytes(at(QStringLiteral("taken.pdf"))), QByteArray("older"));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("dangling.pdf"))).isSymLink());
}

// A missing source must not be reported as a taken name. It gives the move message with both paths
// and the ENOENT reason, and no target is created.
TEST_F(PosixFileSystemTest, renameOfMissingSource_throws) {
    try {
        fs.renameNoReplace(at(QStringLiteral("none.pdf")), at(QStringLiteral("b.pdf")));
        FAIL() << "expected an error";
    } catch (const NameTakenError&) {
        FAIL() << "not a taken name";
    } catch (const FileOperationError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("ファイルを移動できません: ") +
                                       at(QStringLiteral("none.pdf")) + QStringLiteral(" → ") +
                                       at(QStringLiteral("b.pdf")) + QStringLiteral(" (") +
                                       QString::fromLocal8Bit(std::strerror(ENOENT)) + u')');
    }
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("b.pdf"))));
}

TEST_F(PosixFileSystemTest, copyExclusive_copiesEveryByteAndKeepsTheSource) {
    struct Row {
        const char* name;
        int size;
    };
    // 3 * 256 * 1024 + 5 is 786437 bytes. The seed equals the size, so each row's content differs.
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
        // fileSize must agree with the bytes read back, including 0 for the empty copy.
        EXPECT_EQ(fs.fileSize(target), row.size);
    }
}

// An existing target makes copyExclusive throw NameTakenError, naming the target. Both files keep
// their old bytes.
TEST_F(PosixFileSystemTest, copyExclusive_refusesAnExistingTargetAndLeavesIt) {
    writeBytes(at(QStringLiteral("in.pdf")), "new receipt");
    writeBytes(at(QStringLiteral("taken.pdf")), "older receipt");
    try {
        fs.copyExclusive(at(QStringLiteral("in.pdf")), at(QStringLiteral("taken.pdf")));
        FAIL() << "expected a refusal";
    } catch (const NameTakenError& error) {
        EXPECT_EQ(error.where(), at(QStringLiteral("taken.pdf")));
    }
    EXPECT_EQ(readBytes(at(QStringLiteral("taken.pdf"))), QByteArray("older receipt"));
    EXPECT_EQ(readBytes(at(QStringLiteral("in.pdf"))), QByteArray("new receipt"));
}

// A missing source or a folder as the source throws an error naming the source, and no output file
// is created.
TEST_F(PosixFileSystemTest, copyExclusiveOfNoRegularFile_createsNothing) {
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("folder.pdf"))));
    for (const QString& source :
         {at(QStringLiteral("none.pdf")), at(QStringLiteral("folder.pdf"))}) {
        SCOPED_TRACE(source.toStdString());
        try {
            fs.copyExclusive(source, at(QStringLiteral("out.pdf")));
            ADD_FAILURE() << "expected an error";
        } catch (const FileOperationError& error) {
            EXPECT_EQ(error.where(), source);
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
    // allowed is the smaller of the request and what is left of the budget. For example, a 200 KiB
    // request with 100 KiB left writes at most 100 KiB. Once the budget is 0, drop reports the
    // whole request as written; otherwise the call fails with EIO. A negative result from the real
    // write does not raise the budget.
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

// The three rows fail on the first write, fail after 300 KiB, or silently drop everything after
// 300 KiB. In the last case only the size check after copying can notice: 307200 of 614400 bytes.
// Each row must leave no output file and an unchanged source.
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
        {"first write fails", 0, false,
         QStringLiteral("コピーを書き込めません: ") + at(QStringLiteral("out.pdf")) +
             QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(EIO)) + u')'},
        {"fails after half", 300 * 1024, false,
         QStringLiteral("コピーを書き込めません: ") + at(QStringLiteral("out.pdf")) +
             QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(EIO)) + u')'},
        {"claims to write the second half", 300 * 1024, true,
         QStringLiteral("コピーの大きさが元と一致しません: ") + at(QStringLiteral("out.pdf")) +
             QStringLiteral(" (307200 / 614400 バイト)")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new instance per row, so each row starts with its full budget.
        StoppingFileSystem stopping(row.budget, row.drop);
        try {
            stopping.copyExclusive(at(QStringLiteral("in.pdf")), at(QStringLiteral("out.pdf")));
            ADD_FAILURE() << "expected an error";
        } catch (const FileOperationError& error) {
            // The whole message is compared, even though the field is named expectedStart.
            EXPECT_EQ(error.message(), row.expectedStart) << error.what();
            EXPECT_EQ(error.where(), at(QStringLiteral("out.pdf")));
        }
        // The real file system checks for leftovers, so the check does not pass through the
        // stopping writes.
        EXPECT_FALSE(fs.fileExists(at(QStringLiteral("out.pdf"))));
        EXPECT_EQ(readBytes(at(QStringLiteral("in.pdf"))), bytes);
    }
}

// Lowers the process's file size limit for one test and ignores the signal that comes with
// crossing it, so a write past the limit fails with EFBIG; restores both afterwards.
class FileSizeLimit {
public:
    // Only the soft limit rlim_cur is lowered. SIGXFSZ is ignored first, so crossing the limit
    // makes the write fail with EFBIG instead of ending the process. ok_ records whether the new
    // limit took hold.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Copying is deleted because each instance restores the limit and handler in its destructor; a
    // copy would restore them twice.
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

// A 512 KiB source with a 256 KiB limit lets the first half be written and refuses the rest. The
// inner block restores the limit before the leftover and source checks run.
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

// Eight copies run at once on worker threads sharing one fs. Each source size differs by its
// index, so a mixed-up output would not match. Each task returns an error message or an empty
// string, and all must be empty.
TEST_F(PosixFileSystemTest, copiesOnWorkerThreads_eachCopyComplete) {
    constexpr int kCopies = 8;
    QList<QFuture<QString>> copies;
    for (int i = 0; i < kCopies; ++i) {
        writeBytes(at(QStringLiteral("in-%1.pdf").arg(i)), patternBytes(200 * 1024 + i, i));
    }
    for (int i = 0; i < kCopies; ++i) {
        // Errors are turned into their message, so a failed copy shows up as text in the
        // comparison below.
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

// fileSize reports the byte count of an existing file. Removing or sizing a missing file throws;
// the removal message carries the ENOENT reason.
TEST_F(PosixFileSystemTest, removeAndSize_actOnFilesAndRefuseMissingOnes) {
    writeBytes(at(QStringLiteral("a.pdf")), "12345");
    EXPECT_EQ(fs.fileSize(at(QStringLiteral("a.pdf"))), 5);
    fs.removeFile(at(QStringLiteral("a.pdf")));
    EXPECT_FALSE(fs.fileExists(at(QStringLiteral("a.pdf"))));
    try {
        fs.removeFile(at(QStringLiteral("a.pdf")));
        FAIL() << "expected an error";
    } catch (const FileOperationError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("ファイルを削除できません: ") +
                                       at(QStringLiteral("a.pdf")) + QStringLiteral(" (") +
                                       QString::fromLocal8Bit(std::strerror(ENOENT)) + u')');
    }
    EXPECT_THROW(fs.fileSize(at(QStringLiteral("a.pdf"))), platform::FileSystemError);
}

}  // namespace
}  // namespace quillory::filing
