// Moving a receipt: rename, the copy-compare-rename fallback, the source's removal and its
// retries, names taken at the last step, links, and what a failure leaves behind.
#include "filing/safe_move.h"
#include "fake_platform.h"
#include "faulty_file_system.h"
#include "filing/file_errors.h"
#include "filing/posix_file_system.h"
#include "log_capture.h"
#include "platform/errors.h"
#include "run_async.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QRegularExpression>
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

// These are the log prefixes the tests match with startsWith: the switch to copying, each deletion
// retry, and the warning that the move stayed unfinished. The rest of each line carries the error
// text and the path.
const QString kFallback = QStringLiteral("rename失敗、copy+deleteにフォールバック: ");
const QString kRetry = QStringLiteral("元ファイル削除リトライ ");
const QString kLeftWarning = QStringLiteral("警告: 元ファイルを削除できないため移動は未完了: ");

// The content changes with each byte's position, so a copy that is cut short or has lost its
// second half no longer matches the source.
QByteArray receiptBytes(int size) {
    QByteArray bytes;
    bytes.reserve(size);
    for (int i = 0; i < size; ++i) {
        bytes.append(static_cast<char>((i * 131 + 7) % 251));
    }
    return bytes;
}

// FaultyFileSystem works on a real temporary folder and records each step it performs. It can be
// set to fail renames, copies, deletes and flushes. FakeClock collects the pauses the move asks
// for, so retries can be counted.
class SafeMoveTest : public ::testing::Test {
protected:
    // The folder sits under the build's temporary base, which the other-device test compares with
    // /dev/shm.
    QTemporaryDir dir{test::buildTempBase() + QStringLiteral("/move-XXXXXX")};
    FaultyFileSystem fs;
    test::FakeClock clock;
    QString source;
    QString target;
    QString month;
    QString records;
    // Tests may change source, target or this flag before calling move(), because request() reads
    // them at that moment.
    bool numberTakenName = true;
    const QByteArray bytes = receiptBytes(300 * 1024 + 17);  // more than one copy buffer

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        source = dir.path() + QStringLiteral("/in/receipt.pdf");
        month = dir.path() + QStringLiteral("/2024/03");
        target = month + QStringLiteral("/20240315_1200_店.pdf");
        // Records go in the folder that moveRecordFolder derives from the temporary folder.
        // leftovers() and the unfinished-move test look there.
        records = moveRecordFolder(dir.path());
        ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/in")));
        ASSERT_TRUE(QDir().mkpath(month));
        writeBytes(source, bytes);
    }

    MoveRequest request() const {
        MoveRequest move;
        move.source = source;
        move.target = target;
        move.numberTakenName = numberTakenName;
        move.recordFolder = records;
        return move;
    }

    // Runs the move with the log captured; gives the log's lines, rethrows the move's error.
    QStringList move() {
        test::LogCapture capturedLog;
        try {
            done = test::runAsync(safelyMoveFile(request(), fs, clock));
        } catch (...) {
            lastLog = logLines(capturedLog.take());
            throw;
        }
        lastLog = logLines(capturedLog.take());
        return lastLog;
    }

    // Everything in the month folder and the records' folder: no temporary copy, no record.
    QStringList leftovers() const {
        QStringList left;
        for (const QString& name : test::entriesBelow(month)) {
            if (name.startsWith(u'.')) {
                left << name;
            }
        }
        return left + fs.folderEntries(records);
    }

    QStringList lastLog;
    MoveDone done;
};

// A successful rename needs no copy, no log line and no pause. Both the target's folder and the
// source's folder are flushed afterwards, so the new name and the old one's removal both reach the
// disk.
TEST_F(SafeMoveTest, renameSucceeds_movesWithoutLogOrCopy) {
    const QStringList log = move();
    EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
    EXPECT_EQ(fs.copyCalls.load(), 0);
    EXPECT_EQ(readBytes(target), bytes);
    EXPECT_FALSE(readBytes(source).has_value());
    EXPECT_TRUE(clock.waits.empty());
    EXPECT_EQ(done.target, target);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    // The new name and the old one's removal are flushed after the rename.
    const QStringList steps = fs.steps();
    const QString renameStep = QStringLiteral("rename ") + source + QStringLiteral(" → ") + target;
    const qsizetype renamed = steps.indexOf(renameStep);
    ASSERT_GE(renamed, 0) << steps.join(u'\n').toStdString();
    // Only steps from the rename on count, so a flush made earlier cannot satisfy the check.
    EXPECT_TRUE(steps.mid(renamed).contains(QStringLiteral("sync ") + month));
    EXPECT_TRUE(
        steps.mid(renamed).contains(QStringLiteral("sync ") + dir.path() + QStringLiteral("/in")));
}

// Each of the four rename errors leads to the same fallback, logged once with the system's text
// for that errno and the source path. The step order shows the copy is written under a hidden name
// and renamed to the target before the source is removed.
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
        // The previous row moved the source away, so it is written again and the old target is
        // removed.
        writeBytes(source, bytes);
        QFile::remove(target);
        fs.renameErrno = row.error;
        // Steps pile up across rows, so only the steps after this count belong to this row.
        const qsizetype stepsBefore = fs.steps().size();
        const QStringList log = move();
        ASSERT_EQ(log.size(), 1) << log.join(u'\n').toStdString();
        EXPECT_TRUE(log[0].startsWith(kFallback)) << log[0].toStdString();
        EXPECT_TRUE(log[0].contains(QString::fromLocal8Bit(std::strerror(row.error))));
        EXPECT_TRUE(log[0].contains(source));
        EXPECT_EQ(readBytes(target), bytes);
        EXPECT_FALSE(readBytes(source).has_value());
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
        // Copied under a hidden name, flushed, then given the final name; the source goes last
        // and its folder is flushed.
        const QStringList steps = fs.steps().mid(stepsBefore);
        const auto copied = steps.indexOf(
            QRegularExpression(QStringLiteral("^copy .* → .*/\\.quillory-[0-9a-f]+\\.part$")));
        const auto named = steps.indexOf(
            QRegularExpression(QStringLiteral("^rename .*/\\.quillory-[0-9a-f]+\\.part → ") +
                               QRegularExpression::escape(target) + u'$'));
        // lastIndexOf finds the final removal of the source, and a flush of its folder must follow
        // at once.
        const auto removedAt = steps.lastIndexOf(QStringLiteral("remove ") + source);
        ASSERT_GE(copied, 0) << steps.join(u'\n').toStdString();
        EXPECT_LT(copied, named);
        EXPECT_LT(named, removedAt);
        EXPECT_EQ(steps.value(removedAt + 1),
                  QStringLiteral("sync ") + dir.path() + QStringLiteral("/in"));
        // Clearing the removal record keeps each row's counts apart.
        fs.removed.clear();
    }
    // One copy for each of the four rows. No pause was needed, because every deletion worked on
    // its first try.
    EXPECT_EQ(fs.copyCalls.load(), 4);
    EXPECT_TRUE(clock.waits.empty());
}

// FaultyFileSystem notes the thread its copy ran on, which must differ from the thread that called
// move().
TEST_F(SafeMoveTest, fallbackCopy_runsOffTheCallersThread) {
    fs.renameErrno = EXDEV;
    move();
    ASSERT_NE(fs.copyThread.load(), nullptr);
    EXPECT_NE(fs.copyThread.load(), QThread::currentThread());
    EXPECT_EQ(readBytes(target), bytes);
}

// The kernel, not an injected fault, refuses the rename here. The test runs only where /dev/shm
// exists and lies on another device than the build folder.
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
    // request() reads this new source on the memory file system, while the target stays under the
    // build folder.
    source = memory.path() + QStringLiteral("/receipt.pdf");
    writeBytes(source, bytes);
    PosixFileSystem real;

    test::LogCapture capturedLog;
    test::runAsync(safelyMoveFile(request(), real, clock));
    const QStringList log = logLines(capturedLog.take());

    ASSERT_EQ(log.size(), 1) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log[0].startsWith(kFallback)) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(QString::fromLocal8Bit(std::strerror(EXDEV))))
        << log[0].toStdString();
    EXPECT_EQ(readBytes(target), bytes);
    EXPECT_FALSE(readBytes(source).has_value());
    EXPECT_TRUE(clock.waits.empty());
}

// Here every deletion of the source fails. Five attempts with a 200 ms pause between each pair
// give four pauses. The log holds the fallback line, five numbered retry lines and the closing
// warning, seven in all. The error names the source, the target and the one .json record kept for
// the unfinished move, and both files stay.
TEST_F(SafeMoveTest, sourceNeverDeletable_fiveAttemptsThenReportedUnfinishedWithTheRecordKept) {
    fs.renameErrno = EXDEV;
    // Far more failures than attempts, so no deletion can succeed.
    fs.deleteFailures[source] = 1000;
    try {
        move();
        FAIL() << "a move whose source stays must not count as done";
    } catch (const SourceNotRemovedError& error) {
        EXPECT_EQ(error.source(), source);
        EXPECT_EQ(error.target(), target);
        // The record lies directly in the records' folder, and it is the only .json file there.
        EXPECT_TRUE(error.recordPath().startsWith(records + u'/'));
        EXPECT_EQ(fs.folderEntries(records).filter(QRegularExpression(QStringLiteral("\\.json$"))),
                  QStringList{error.recordPath().mid(records.size() + 1)});
        EXPECT_TRUE(
            error.message().startsWith(QStringLiteral("ファイルを削除できません: ") + source))
            << error.what();
    }
    const QStringList log = lastLog;

    ASSERT_EQ(log.size(), 7) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log[0].startsWith(kFallback));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(log[i].startsWith(kRetry + QStringLiteral("%1/5: ").arg(i)))
            << log[i].toStdString();
        EXPECT_TRUE(log[i].contains(source)) << log[i].toStdString();
    }
    EXPECT_EQ(log[6], kLeftWarning + source);
    EXPECT_EQ(fs.removed.count(source), 5);
    // There is no pause after the fifth attempt, hence four pauses.
    EXPECT_EQ(clock.waits, std::vector<std::chrono::milliseconds>(4, 200ms));
    EXPECT_EQ(readBytes(source), bytes);
    EXPECT_EQ(readBytes(target), bytes);
}

// The third remove works. That makes 3 attempts, 2 retry lines after the fallback line and 2
// pauses, and the record is cleared as for any finished move.
TEST_F(SafeMoveTest, deleteSucceedsAtThirdAttempt_twoRetryLinesTwoPauses) {
    fs.renameErrno = EXDEV;
    fs.deleteFailures[source] = 2;
    const QStringList log = move();

    ASSERT_EQ(log.size(), 3) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log[1].startsWith(kRetry + QStringLiteral("1/5: ")));
    EXPECT_TRUE(log[2].startsWith(kRetry + QStringLiteral("2/5: ")));
    EXPECT_EQ(clock.waits, std::vector<std::chrono::milliseconds>(2, 200ms));
    EXPECT_EQ(fs.removed.count(source), 3);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    EXPECT_FALSE(readBytes(source).has_value());
    EXPECT_EQ(readBytes(target), bytes);
}

// An error from the deletion that is not a file system error is not retried. There is one attempt
// and no pause, the error reaches the caller, and the source stays in place.
TEST_F(SafeMoveTest, deleteFailsOtherwiseThanByFileSystem_passesOnAtOnce) {
    fs.renameErrno = EXDEV;
    fs.deleteThrowsOther = true;
    EXPECT_THROW(move(), std::runtime_error);
    EXPECT_EQ(lastLog.size(), 1) << lastLog.join(u'\n').toStdString();
    EXPECT_EQ(fs.removed.count(source), 1);
    EXPECT_TRUE(clock.waits.empty());
    EXPECT_EQ(readBytes(source), bytes);
}

// An error from the rename that is not a file system error reaches the caller with its own text,
// and no copy is tried. A platform::Error is caught and failed explicitly, so only the original
// std::runtime_error passes.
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
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

// Every copy fault ends in an error. The source is untouched and never removed, and no target,
// temporary copy, record or deletion retry is left. The error's first words show which check
// caught the fault: a write failure, a size mismatch or a content mismatch; ThrowsOther keeps its
// own text.
TEST_F(SafeMoveTest, copyGoesWrong_failsLeavesSourceAndNoPartialFile) {
    struct Row {
        const char* name;
        CopyFault fault;
        QString expectedStart;  // how the error's text begins
    };
    const Row rows[] = {
        {"fails before writing", CopyFault::FailsBeforeWriting,
         QStringLiteral("コピーを書き込めません: ")},
        {"fails halfway", CopyFault::FailsHalfway, QStringLiteral("コピーを書き込めません: ")},
        {"drops its second half", CopyFault::DropsSecondHalf,
         QStringLiteral("コピーの大きさが元と一致しません: ")},
        {"reports success with half the bytes", CopyFault::ReportsSuccessShort,
         QStringLiteral("コピーが元のファイルと一致しません: ")},
        {"reports success with nothing written", CopyFault::ReportsSuccessNothing,
         QStringLiteral("ファイルの大きさを読めません: ")},
        {"throws a general error", CopyFault::ThrowsOther, QStringLiteral("copy engine broke")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The source survives each failed row, so only the fault settings and the removal record
        // are renewed.
        fs.renameErrno = EXDEV;
        fs.copyFault = row.fault;
        fs.removed.clear();
        try {
            move();
            ADD_FAILURE() << "expected the copy's failure";
        } catch (const std::exception& error) {
            // platform::errorText reads the text from any std::exception, so one handler serves
            // both platform errors and the plain runtime error.
            EXPECT_TRUE(platform::errorText(error).startsWith(row.expectedStart)) << error.what();
        }
        EXPECT_EQ(readBytes(source), bytes);
        EXPECT_FALSE(fs.fileExists(target)) << "a partial copy was left";
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
        EXPECT_FALSE(fs.removed.contains(source));
        ASSERT_FALSE(lastLog.isEmpty());
        EXPECT_TRUE(lastLog[0].startsWith(kFallback));
        for (const QString& line : lastLog) {
            EXPECT_FALSE(line.startsWith(kRetry)) << line.toStdString();
        }
    }
    EXPECT_TRUE(clock.waits.empty());
}

// A copy that claims success with half the bytes is refused by the comparison with the source. The
// error names the temporary copy beside the target, and only that copy is deleted.
TEST_F(SafeMoveTest, copyStopsShortSilently_refusedByTheComparisonAndOnlyTheCopyDeleted) {
    fs.renameErrno = EXDEV;
    fs.copyFault = CopyFault::ReportsSuccessShort;
    try {
        move();
        FAIL() << "expected the copy to be refused";
    } catch (const FileOperationError& error) {
        EXPECT_TRUE(error.where().startsWith(month + QStringLiteral("/.quillory-")))
            << error.what();
        EXPECT_TRUE(
            error.message().startsWith(QStringLiteral("コピーが元のファイルと一致しません: ")));
    }
    EXPECT_EQ(readBytes(source), bytes);
    EXPECT_FALSE(fs.removed.contains(source));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

// Another instance takes the chosen name just before the final rename. The move must take the next
// number, _2, rather than replace that file, whether it renames the source directly or renames its
// temporary copy.
TEST_F(SafeMoveTest, nameTakenAtTheLastStep_takesTheNextFreeNumberNothingOverwritten) {
    struct Row {
        const char* name;
        std::optional<int> renameErrno;  // nothing: the real rename runs
    };
    const Row rows[] = {{"same file system", std::nullopt}, {"across file systems", EXDEV}};
    const QByteArray intruder("a file another instance put there");
    const QString second = month + QStringLiteral("/20240315_1200_店_2.pdf");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeBytes(source, bytes);
        QFile::remove(target);
        QFile::remove(second);
        // std::nullopt leaves the rename to the real file system.
        fs.renameErrno = row.renameErrno;
        // Another instance takes the name between the choice and the rename into it.
        fs.beforeRename = [&](const QString&, const QString& to) {
            if (to == target) {
                writeBytes(target, intruder);
                fs.beforeRename = nullptr;
            }
        };
        move();
        EXPECT_EQ(done.target, second);
        EXPECT_EQ(readBytes(target), intruder);
        EXPECT_EQ(readBytes(second), bytes);
        EXPECT_FALSE(QFile::exists(source));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    }
}

// The month folder's flush fails after the file already has its final name. That failure is only
// logged as a warning with the folder and error text; the move still counts as done and the source
// is removed, so the receipt exists once.
TEST_F(SafeMoveTest, flushRefusedOnceTheFileIsInPlace_warnedAndTheMoveStillCompletes) {
    fs.syncFailures[month] = EIO;
    for (const std::optional<int> error : {std::optional<int>(), std::optional<int>(EXDEV)}) {
        SCOPED_TRACE(error ? "across file systems" : "same file system");
        writeBytes(source, bytes);
        QFile::remove(target);
        fs.renameErrno = error;
        const QStringList log = move();
        EXPECT_EQ(done.target, target);
        EXPECT_EQ(readBytes(target), bytes);
        EXPECT_FALSE(QFile::exists(source)) << "the receipt is in two places";
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("警告: フォルダをディスクに書き出せません: ") +
                                 month + QStringLiteral(" (") +
                                 QString::fromLocal8Bit(std::strerror(EIO)) + u')'))
            << log.join(u'\n').toStdString();
    }
}

// With numbering turned off, an existing target makes the move fail with NameTakenError on both
// paths. The other file and the source are kept, and no temporary copy or record is left.
TEST_F(SafeMoveTest, takenPlaceWithoutNumbering_refusedAndNothingLost) {
    numberTakenName = false;
    const QByteArray intruder("a file someone else put there");
    // The file is written once, and each refused row leaves it in place for the next.
    writeBytes(target, intruder);
    for (const std::optional<int> error : {std::optional<int>(), std::optional<int>(EXDEV)}) {
        SCOPED_TRACE(error ? "across file systems" : "same file system");
        fs.renameErrno = error;
        EXPECT_THROW(move(), NameTakenError);
        EXPECT_EQ(readBytes(target), intruder);
        EXPECT_EQ(readBytes(source), bytes);
        EXPECT_FALSE(fs.removed.contains(source));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    }
}

// A symbolic link is refused before the file system is touched, whether it points to a file or to
// nothing. No step is recorded, the link stays a link, and the file behind it stays where it is.
TEST_F(SafeMoveTest, linkedReceipt_refusedBeforeAnythingMovesAndTheFileBehindItStays) {
    const QString link = dir.path() + QStringLiteral("/in/link.pdf");
    const QString dangling = dir.path() + QStringLiteral("/in/dangling.pdf");
    ASSERT_TRUE(QFile::link(source, link));
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/in/gone.pdf"), dangling));
    for (const QString& path : {link, dangling}) {
        SCOPED_TRACE(path.toStdString());
        source = path;
        try {
            move();
            ADD_FAILURE() << "a link must not be filed";
        } catch (const NotAFileError& error) {
            EXPECT_EQ(
                error.message(),
                QStringLiteral(
                    "シンボリックリンクは保存できません。リンク先のファイルを選んでください: ") +
                    path);
        }
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_TRUE(fs.steps().isEmpty()) << fs.steps().join(u'\n').toStdString();
    }
    EXPECT_EQ(readBytes(dir.path() + QStringLiteral("/in/receipt.pdf")), bytes);
    EXPECT_TRUE(test::entriesBelow(month).isEmpty());
}

// The link check is repeated at the move itself. A receipt that is a plain file at the first check
// but a link by the time it moves is refused, and no record or file is left.
TEST_F(SafeMoveTest, receiptSwappedForALinkAfterTheFirstCheck_refusedAtTheMoveItself) {
    const QString real = dir.path() + QStringLiteral("/in/real.pdf");
    // The receipt is replaced by a link while the move writes its record.
    QFile::rename(source, real);
    writeBytes(source, bytes);
    bool swapped = false;
    // The first changing step is making the record's folder: the receipt is swapped there.
    fs.beforeStep = [&](const QString&) {
        if (!swapped) {
            swapped = true;
            QFile::remove(source);
            QFile::link(real, source);
        }
    };
    EXPECT_THROW(move(), NotAFileError);
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(QFileInfo(source).isSymLink());
    EXPECT_EQ(readBytes(real), bytes);
    EXPECT_TRUE(test::entriesBelow(month).isEmpty());
    EXPECT_TRUE(fs.folderEntries(records).isEmpty());
}

}  // namespace
}  // namespace quillory::filing
