// Keeping the index up to date with the save folder: the listing of new, changed and removed
// files, the hashes (incremental and cancellable), and single files after a filing.
#include "archive/index_sync.h"
#include "filed_folder.h"
#include "platform/errors.h"
#include "run_async.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QThreadPool>

#include "qt_printers.h"

namespace quillory::archive {
namespace {

QString sha256Of(const QByteArray& bytes) {
    // toHex gives lowercase hexadecimal, the same form these tests compare against the stored
    // hashes.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

class IndexSyncTest : public ::testing::Test {
protected:
    // Every indexed path with its hash ("" when missing), by path.
    QMap<QString, QString> hashes() const {
        // QMap keeps its keys sorted, so keys() below come back in path order.
        QMap<QString, QString> found;
        for (const IndexEntry& entry : db.search({})) {
            found.insert(entry.path, entry.sha256);
        }
        return found;
    }
    QString sha256OfFileAt(const QString& relative) const {
        // Hashes the file's current bytes, giving the value hashPending is expected to store.
        QFile file(folder.path(relative));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return sha256Of(file.readAll());
    }

    test::FiledFolder folder;
    IndexDatabase db{folder.indexFolder(), folder.saveFolder()};
    // A cancel flag that is never set, for runs that must finish.
    HashingCancel never{false};
};

// Only .pdf files in any letter case that sit directly in a YYYY/MM folder are listed. Hidden,
// deeper, single-digit-month, nested-elsewhere and root files are ignored, and so is a non-PDF. A
// name outside the rule (メモ.pdf) is still listed.
TEST_F(IndexSyncTest, listing_takesThePdfsOfTheMonthFoldersOnly) {
    for (const char16_t* path : {
             u"2024/03/20240315_1100_Amazon.pdf",
             u"2024/03/20240316_500_Canva.PDF",
             u"2023/12/メモ.pdf",
             u"2024/03/notes.txt",
             u"2024/03/.20240317_1_Hidden.pdf",
             u"2024/03/deeper/20240318_1_Deep.pdf",
             u"2024/3/20240319_1_ShortMonth.pdf",
             u"receipts/2024/03/20240320_1_Other.pdf",
             u"20240321_1_Root.pdf",
         }) {
        folder.put(QString::fromUtf16(path));
    }
    // The index was empty, so all three listed files count as added, and total counts them too.
    const ListingChange change = syncListing(db);
    EXPECT_EQ(change.added, 3);
    EXPECT_EQ(change.total, 3);
    EXPECT_EQ(hashes().keys(), (QList<QString>{QStringLiteral("2023/12/メモ.pdf"),
                                               QStringLiteral("2024/03/20240315_1100_Amazon.pdf"),
                                               QStringLiteral("2024/03/20240316_500_Canva.PDF")}));
    // Listing reads no content.
    for (const QString& hash : hashes()) {
        EXPECT_TRUE(hash.isEmpty());
    }
}

TEST_F(IndexSyncTest, nothingChanged_changesNothingAndKeepsTheHashes) {
    folder.put(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
    folder.put(QStringLiteral("2024/04/20240401_200_Canva.pdf"));
    syncListing(db);
    const HashingOutcome first = hashPending(db, never);
    EXPECT_EQ(first.hashed, 2);
    const QMap<QString, QString> before = hashes();

    // Unchanged size and modification time leave each entry, and its hash, as it was, so nothing
    // is pending for hashPending.
    const ListingChange change = syncListing(db);
    EXPECT_EQ(change.added + change.changed + change.removed, 0);
    EXPECT_EQ(change.total, 2);
    EXPECT_EQ(hashPending(db, never).hashed, 0);
    EXPECT_EQ(hashes(), before);
    EXPECT_EQ(before.value(QStringLiteral("2024/04/20240401_200_Canva.pdf")),
              sha256OfFileAt(QStringLiteral("2024/04/20240401_200_Canva.pdf")));
}

TEST_F(IndexSyncTest, fileChangedAfterIndexing_getsItsNewHash) {
    const QString grown = QStringLiteral("2024/03/20240315_1100_Amazon.pdf");
    const QString sameSize = QStringLiteral("2024/03/20240316_1100_Canva.pdf");
    folder.put(grown, test::FiledFolder::pdfBytes(QStringLiteral("first")));
    folder.put(sameSize, test::FiledFolder::pdfBytes(QStringLiteral("AAAA")));
    // Sets a fixed time so the later touch is surely different, even if both writes fall in the
    // same clock tick.
    folder.touch(sameSize, QDateTime::fromSecsSinceEpoch(1700000000));
    syncListing(db);
    hashPending(db, never);
    const QMap<QString, QString> before = hashes();

    // This file grows, so its size alone marks it changed.
    folder.put(grown, test::FiledFolder::pdfBytes(QStringLiteral("second, longer")));
    // Same size, other bytes: the modification time tells.
    folder.put(sameSize, test::FiledFolder::pdfBytes(QStringLiteral("BBBB")));
    folder.touch(sameSize, QDateTime::fromSecsSinceEpoch(1700000100));
    const ListingChange change = syncListing(db);
    EXPECT_EQ(change.changed, 2);
    // The listing clears a changed file's hash until hashPending recomputes it.
    EXPECT_TRUE(hashes().value(grown).isEmpty());
    EXPECT_EQ(hashPending(db, never).hashed, 2);
    EXPECT_EQ(hashes().value(grown), sha256OfFileAt(grown));
    EXPECT_EQ(hashes().value(sameSize), sha256OfFileAt(sameSize));
    EXPECT_NE(hashes().value(grown), before.value(grown));
    EXPECT_NE(hashes().value(sameSize), before.value(sameSize));
}

TEST_F(IndexSyncTest, removedFiles_leaveTheIndex) {
    folder.put(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
    folder.put(QStringLiteral("2024/04/20240401_200_Canva.pdf"));
    syncListing(db);
    // Removing a whole month folder removes every entry under it at the next listing.
    ASSERT_TRUE(QDir(folder.path(QStringLiteral("2024/04"))).removeRecursively());
    const ListingChange change = syncListing(db);
    EXPECT_EQ(change.removed, 1);
    EXPECT_EQ(hashes().keys(), QList<QString>{QStringLiteral("2024/03/20240315_1100_Amazon.pdf")});
}

TEST_F(IndexSyncTest, missingSaveFolder_failsAndKeepsTheIndex) {
    folder.put(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
    syncListing(db);
    // A second index on a save folder that does not exist. Its listing must throw, and db, checked
    // by hashes(), keeps its one entry.
    IndexDatabase gone(folder.indexFolder(), folder.saveFolder() + QStringLiteral("/nowhere"));
    EXPECT_THROW(syncListing(gone), platform::FileSystemError);
    EXPECT_EQ(hashes().size(), 1);
}

// The callback sets cancel at its first report, so hashing stops at the next batch boundary. The
// test expects exactly one report with a total of 300, some files hashed but not all, and the rest
// still in unhashed(). A later run hashes only that rest, so the two counts add up to 300.
TEST_F(IndexSyncTest, hashing_cancelledBetweenBatchesKeepsWhatWasHashedAndGoesOnLater) {
    for (int i = 0; i < 300; ++i) {
        folder.put(QStringLiteral("2024/05/20240501_%1_Shop.pdf").arg(i + 1));
    }
    syncListing(db);
    HashingCancel cancel{false};
    std::vector<std::pair<qsizetype, qsizetype>> reports;
    const HashingOutcome stopped = hashPending(db, cancel, [&](qsizetype done, qsizetype total) {
        reports.emplace_back(done, total);
        cancel.store(true);
    });
    EXPECT_TRUE(stopped.cancelled);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].second, 300);
    EXPECT_GT(stopped.hashed, 0);
    EXPECT_LT(stopped.hashed, 300);
    EXPECT_EQ(db.unhashed().size(), std::size_t(300 - stopped.hashed));

    const HashingOutcome rest = hashPending(db, never);
    EXPECT_FALSE(rest.cancelled);
    EXPECT_EQ(stopped.hashed + rest.hashed, 300);
    EXPECT_TRUE(db.unhashed().empty());
}

// A flag already set before the call stops hashing before any file, yet the result still reports
// cancelled.
TEST_F(IndexSyncTest, hashing_cancelledBeforeItStartsHashesNothing) {
    folder.put(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
    syncListing(db);
    HashingCancel cancel{true};
    const HashingOutcome outcome = hashPending(db, cancel);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.hashed, 0);
    EXPECT_EQ(db.unhashed().size(), 1u);
}

// A file deleted after the listing counts as skipped, not as an error. Its entry stays until the
// next listing removes it.
TEST_F(IndexSyncTest, fileGoneBeforeItsHash_isSkippedAndLeftToTheNextListing) {
    folder.put(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
    folder.put(QStringLiteral("2024/03/20240316_1_Gone.pdf"));
    syncListing(db);
    ASSERT_TRUE(QFile::remove(folder.path(QStringLiteral("2024/03/20240316_1_Gone.pdf"))));
    const HashingOutcome outcome = hashPending(db, never);
    EXPECT_EQ(outcome.hashed, 1);
    EXPECT_EQ(outcome.skipped, 1);
    EXPECT_EQ(syncListing(db).removed, 1);
}

// updateFile adds a newly filed file with its keys and hash right away. After the file is deleted,
// the same call removes it. Both calls return true and leave the other entry alone.
TEST_F(IndexSyncTest, updateFile_learnsAFiledFileAndForgetsARemovedOne) {
    folder.put(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
    syncListing(db);
    const QString filed = folder.put(QStringLiteral("2024/03/20240320_コピー用紙_550_Askul.pdf"));
    EXPECT_TRUE(updateFile(db, filed));
    const std::vector<IndexEntry> found = db.search({.vendor = QStringLiteral("askul")});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].memo, QStringLiteral("コピー用紙"));
    EXPECT_EQ(found[0].amount, 550);
    EXPECT_EQ(found[0].sha256, sha256OfFileAt(found[0].path));

    ASSERT_TRUE(QFile::remove(filed));
    EXPECT_TRUE(updateFile(db, filed));
    EXPECT_TRUE(db.search({.vendor = QStringLiteral("askul")}).empty());
    EXPECT_EQ(db.search({}).size(), 1u);
}

// Files in another save folder, at the root, one level too deep, or not PDFs make updateFile
// return false and add nothing.
TEST_F(IndexSyncTest, updateFile_leavesFilesOutsideTheMonthFoldersAlone) {
    test::FiledFolder elsewhere;
    for (const QString& path : {
             elsewhere.put(QStringLiteral("2024/03/20240315_1_Elsewhere.pdf")),
             folder.put(QStringLiteral("20240315_1_Root.pdf")),
             folder.put(QStringLiteral("2024/03/deeper/20240315_1_Deep.pdf")),
             folder.put(QStringLiteral("2024/03/notes.txt")),
         }) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(updateFile(db, path));
    }
    EXPECT_TRUE(db.search({}).empty());
}

// The threads this process has now.
qsizetype threadCount() {
    // On Linux each thread of the process has one directory under /proc/self/task.
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

// The hashing runs on the threads its caller owns, so that they end when their owner does (the
// archive index before the application object), not at the process's static destruction.
TEST(HashingThreads, hashing_runsOnThePoolItIsGivenAndEndsWithIt) {
    test::FiledFolder folder;
    // Eight files of 1 MiB each, each filled with its own byte, named 20240501_101_Shop.pdf to
    // 20240508_108_Shop.pdf.
    for (int day = 1; day <= 8; ++day) {
        folder.put(QStringLiteral("2024/05/202405%1_%2_Shop.pdf")
                       .arg(day, 2, 10, QLatin1Char('0'))
                       .arg(100 + day),
                   QByteArray(1 << 20, char(day)));
    }
    IndexDatabase db(folder.indexFolder(), folder.saveFolder());
    syncListing(db);
    // The count before the pool exists, which the check after the pool's scope returns to.
    const qsizetype before = threadCount();
    {
        QThreadPool hashers;
        // A single thread that never expires, so while the pool lives there is exactly one thread
        // more than before.
        hashers.setMaxThreadCount(1);
        hashers.setExpiryTimeout(-1);  // its thread stays until the pool ends
        const HashingCancel never{false};
        EXPECT_EQ(hashPending(db, never, hashers).hashed, 8);
        // All eight files were hashed without the process gaining any thread beyond the pool's
        // one.
        EXPECT_EQ(threadCount(), before + 1);
    }
    // A joined thread leaves the task list a moment after it is joined.
    EXPECT_TRUE(test::waitUntil([&] { return threadCount() == before; }, std::chrono::seconds(5)))
        << threadCount() << " threads, " << before << " before";
}

}  // namespace
}  // namespace quillory::archive
