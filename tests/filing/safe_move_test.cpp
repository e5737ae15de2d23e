// Moving a receipt: rename, the copy-and-delete fallback, its retries and its refusals.
#include "filing/safe_move.h"
#include "fake_platform.h"
#include "faulty_file_system.h"
#include "filing/posix_file_system.h"
#include "platform/errors.h"
#include "run_async.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QTemporaryDir>
#include <QThread>
#include <stdexcept>

namespace quillory::filing {
namespace {

using namespace std::chrono_literals;
using test::CopyFault;
using test::FaultyFileSystem;
using test::logLines;
using test::readBytes;
using test::writeBytes;

const QString kFallback = QStringLiteral("rename失敗、copy+deleteにフォールバック: ");
const QString kRetry = QStringLiteral("元ファイル削除リトライ ");
const QString kLeftWarning =
    QStringLiteral("警告: コピーは完了したが元ファイルの削除に失敗したため、そのまま残す: ");

QByteArray receiptBytes(int size) {
    QByteArray bytes;
    bytes.reserve(size);
    for (int i = 0; i < size; ++i) {
        bytes.append(static_cast<char>((i * 131 + 7) % 251));
    }
    return bytes;
}

class SafeMoveTest : public ::testing::Test {
protected:
    QTemporaryDir dir{test::buildTempBase() + QStringLiteral("/move-XXXXXX")};
    FaultyFileSystem fs;
    test::FakeClock clock;
    QString source;
    QString target;
    const QByteArray bytes = receiptBytes(300 * 1024 + 17);  // more than one copy buffer

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        source = dir.path() + QStringLiteral("/in/receipt.pdf");
        target = dir.path() + QStringLiteral("/2024/03/20240315_1200_店.pdf");
        fs.makeFolders(dir.path() + QStringLiteral("/in"));
        fs.makeFolders(dir.path() + QStringLiteral("/2024/03"));
        writeBytes(source, bytes);
    }

    // Runs the move with the log captured; gives the log's lines, rethrows the move's error.
    QStringList move() {
        testing::internal::CaptureStderr();
        try {
            test::runAsync(safelyMoveFile(source, target, fs, clock));
        } catch (...) {
            lastLog = logLines(testing::internal::GetCapturedStderr());
            throw;
        }
        lastLog = logLines(testing::internal::GetCapturedStderr());
        return lastLog;
    }

    QStringList lastLog;
};

TEST_F(SafeMoveTest, renameSucceeds_movesWithoutLogOrCopy) {
    const QStringList log = move();
    EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
    EXPECT_EQ(fs.copyCalls.load(), 0);
    EXPECT_EQ(readBytes(target), bytes);
    EXPECT_FALSE(readBytes(source).has_value());
    EXPECT_TRUE(clock.waits.empty());
}

TEST_F(SafeMoveTest, renameRefused_copiesDeletesAndLogsTheFallback) {
    struct Row {
        const char* name;
        int error;
    };
    const Row rows[] = {{"cross-device", EXDEV},
                        {"not permitted", EPERM},
                        {"access denied", EACCES},
                        {"not found", ENOENT}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeBytes(source, bytes);
        QFile::remove(target);
        fs.renameErrno = row.error;
        const QStringList log = move();
        ASSERT_EQ(log.size(), 1) << log.join(u'\n').toStdString();
        EXPECT_TRUE(log[0].startsWith(kFallback)) << log[0].toStdString();
        EXPECT_TRUE(log[0].contains(QString::fromLocal8Bit(std::strerror(row.error))));
        EXPECT_TRUE(log[0].contains(source));
        EXPECT_EQ(readBytes(target), bytes);
        EXPECT_FALSE(readBytes(source).has_value());
    }
    EXPECT_EQ(fs.copyCalls.load(), 4);
    EXPECT_TRUE(clock.waits.empty());
}

TEST_F(SafeMoveTest, fallbackCopy_runsOffTheCallersThread) {
    fs.renameErrno = EXDEV;
    move();
    ASSERT_NE(fs.copyThread.load(), nullptr);
    EXPECT_NE(fs.copyThread.load(), QThread::currentThread());
    EXPECT_EQ(readBytes(target), bytes);
}

TEST_F(SafeMoveTest, otherDevice_realRenameRefusedAndCopyFallbackMoves) {
    struct stat shm {};
    struct stat build {};
    if (::stat("/dev/shm", &shm) != 0) {
        GTEST_SKIP() << "no /dev/shm on this machine";
    }
    ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &build), 0);
    if (shm.st_dev == build.st_dev) {
        GTEST_SKIP() << "/dev/shm is on the build folder's file system";
    }
    QTemporaryDir memory(QStringLiteral("/dev/shm/quillory-move-XXXXXX"));
    ASSERT_TRUE(memory.isValid());
    source = memory.path() + QStringLiteral("/receipt.pdf");
    writeBytes(source, bytes);
    PosixFileSystem real;

    testing::internal::CaptureStderr();
    test::runAsync(safelyMoveFile(source, target, real, clock));
    const QStringList log = logLines(testing::internal::GetCapturedStderr());

    ASSERT_EQ(log.size(), 1) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log[0].startsWith(kFallback)) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(QString::fromLocal8Bit(std::strerror(EXDEV))))
        << log[0].toStdString();
    EXPECT_EQ(readBytes(target), bytes);
    EXPECT_FALSE(readBytes(source).has_value());
    EXPECT_TRUE(clock.waits.empty());
}

TEST_F(SafeMoveTest, sourceNeverDeletable_fiveAttemptsFourPausesWarningAndBothKept) {
    fs.renameErrno = EXDEV;
    fs.deleteFailures[source] = 1000;
    const QStringList log = move();

    ASSERT_EQ(log.size(), 7) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log[0].startsWith(kFallback));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(log[i].startsWith(kRetry + QStringLiteral("%1/5: ").arg(i)))
            << log[i].toStdString();
        EXPECT_TRUE(log[i].contains(source)) << log[i].toStdString();
    }
    EXPECT_EQ(log[6], kLeftWarning + source);
    EXPECT_EQ(fs.removed, QStringList(5, source));
    EXPECT_EQ(clock.waits, std::vector<std::chrono::milliseconds>(4, 200ms));
    EXPECT_EQ(readBytes(source), bytes);
    EXPECT_EQ(readBytes(target), bytes);
}

TEST_F(SafeMoveTest, deleteSucceedsAtThirdAttempt_twoRetryLinesTwoPauses) {
    fs.renameErrno = EXDEV;
    fs.deleteFailures[source] = 2;
    const QStringList log = move();

    ASSERT_EQ(log.size(), 3) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log[1].startsWith(kRetry + QStringLiteral("1/5: ")));
    EXPECT_TRUE(log[2].startsWith(kRetry + QStringLiteral("2/5: ")));
    EXPECT_EQ(clock.waits, std::vector<std::chrono::milliseconds>(2, 200ms));
    EXPECT_EQ(fs.removed.size(), 3);
    EXPECT_FALSE(readBytes(source).has_value());
    EXPECT_EQ(readBytes(target), bytes);
}

TEST_F(SafeMoveTest, deleteFailsOtherwiseThanByFileSystem_passesOnAtOnce) {
    fs.renameErrno = EXDEV;
    fs.deleteThrowsOther = true;
    EXPECT_THROW(move(), std::runtime_error);
    EXPECT_EQ(lastLog.size(), 1) << lastLog.join(u'\n').toStdString();
    EXPECT_EQ(fs.removed.size(), 1);
    EXPECT_TRUE(clock.waits.empty());
    EXPECT_EQ(readBytes(source), bytes);
}

TEST_F(SafeMoveTest, renameFailsOtherwiseThanByFileSystem_passesOnWithoutCopy) {
    fs.renameThrowsOther = true;
    try {
        move();
        FAIL() << "expected the rename's error";
    } catch (const platform::Error& error) {
        FAIL() << "changed into a platform error: " << error.what();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "rename engine broke");
    }
    EXPECT_TRUE(lastLog.isEmpty()) << lastLog.join(u'\n').toStdString();
    EXPECT_EQ(fs.copyCalls.load(), 0);
    EXPECT_EQ(readBytes(source), bytes);
}

TEST_F(SafeMoveTest, copyGoesWrong_failsLeavesSourceAndNoPartialFile) {
    struct Row {
        const char* name;
        CopyFault fault;
        QString expectedStart;  // how the error's text begins
    };
    const Row rows[] = {
        {"fails before writing", CopyFault::FailsBeforeWriting,
         QStringLiteral("Cannot write copy")},
        {"fails halfway", CopyFault::FailsHalfway, QStringLiteral("Cannot write copy")},
        {"drops its second half", CopyFault::DropsSecondHalf,
         QStringLiteral("Copy does not match the source's size")},
        {"reports success with half the bytes", CopyFault::ReportsSuccessShort,
         QStringLiteral("コピーに失敗しました")},
        {"reports success with nothing written", CopyFault::ReportsSuccessNothing,
         QStringLiteral("コピーに失敗しました")},
        {"throws a general error", CopyFault::ThrowsOther, QStringLiteral("copy engine broke")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs.renameErrno = EXDEV;
        fs.copyFault = row.fault;
        fs.removed.clear();
        try {
            move();
            ADD_FAILURE() << "expected the copy's failure";
        } catch (const std::exception& error) {
            EXPECT_TRUE(platform::errorText(error).startsWith(row.expectedStart)) << error.what();
        }
        EXPECT_EQ(readBytes(source), bytes);
        EXPECT_FALSE(fs.fileExists(target)) << "a partial copy was left";
        EXPECT_FALSE(fs.removed.contains(source));
        ASSERT_FALSE(lastLog.isEmpty());
        EXPECT_TRUE(lastLog[0].startsWith(kFallback));
        for (const QString& line : lastLog) {
            EXPECT_FALSE(line.startsWith(kRetry)) << line.toStdString();
        }
    }
    EXPECT_TRUE(clock.waits.empty());
}

TEST_F(SafeMoveTest, copyStopsShortSilently_errorIsExactlyCopyFailed) {
    fs.renameErrno = EXDEV;
    fs.copyFault = CopyFault::ReportsSuccessShort;
    try {
        move();
        FAIL() << "expected the copy to be refused";
    } catch (const platform::FileSystemError& error) {
        FAIL() << "a file-system error: " << error.what();
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("コピーに失敗しました"));
    }
    EXPECT_EQ(fs.removed, QStringList{target});  // only the incomplete copy was deleted
}

TEST_F(SafeMoveTest, targetAppearsAfterTheNameWasChosen_neverOverwrittenNothingLost) {
    struct Row {
        const char* name;
        std::optional<int> renameErrno;  // nothing: the real rename runs
    };
    const Row rows[] = {{"real rename refuses", std::nullopt},
                        {"rename refused, copy refuses", EXDEV}};
    const QByteArray intruder("a file someone else put there");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeBytes(target, intruder);
        fs.renameErrno = row.renameErrno;
        try {
            move();
            ADD_FAILURE() << "expected the move to be refused";
        } catch (const platform::FileSystemError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromLocal8Bit(std::strerror(EEXIST))))
                << error.what();
        }
        EXPECT_EQ(readBytes(target), intruder);
        EXPECT_EQ(readBytes(source), bytes);
        EXPECT_TRUE(fs.removed.isEmpty());
    }
}

}  // namespace
}  // namespace quillory::filing
