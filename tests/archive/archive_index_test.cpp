// The index as the app uses it: work on worker threads awaited from the event loop, progress
// reported on the loop's thread, and a hashing pass stopped by a newer one.
#include "archive/archive_index.h"
#include "filed_folder.h"
#include "platform/errors.h"
#include "run_async.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QThread>

#include "qt_printers.h"

namespace quillory::archive {
namespace {

using test::runAsync;

class ArchiveIndexTest : public ::testing::Test {
protected:
    void fill(int count) {
        for (int i = 0; i < count; ++i) {
            // Builds names as month folder / date_amount_vendor. For example, i = 12 gives
            // "2024/01/20240113_112_Shop0.pdf". Amounts run from 100 upward and vendors cycle
            // Shop0, Shop1, Shop2.
            folder.put(QStringLiteral("2024/%1/2024%1%2_%3_Shop%4.pdf")
                           .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                           .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                           .arg(100 + i)
                           .arg(i % 3));
        }
    }

    test::FiledFolder folder;
    // Declared after `folder`, so the temporary folders exist when the index is built and are
    // removed only after it is destroyed.
    ArchiveIndex archive{folder.indexFolder()};
};

TEST_F(ArchiveIndexTest, refresh_thenSearchFindsAndHashesEverything) {
    fill(40);
    std::vector<std::pair<qsizetype, qsizetype>> progress;
    bool onLoopThread = true;
    // With `archive` as the receiver context, signals emitted on a worker thread are queued to the
    // archive's thread. The lambda records whether every call ran there.
    QObject::connect(
        &archive, &ArchiveIndex::hashingProgress, &archive, [&](qsizetype done, qsizetype total) {
            progress.emplace_back(done, total);
            onLoopThread = onLoopThread && QThread::currentThread() == archive.thread();
        });
    const RefreshOutcome outcome = runAsync(archive.refresh(folder.saveFolder()));
    EXPECT_EQ(outcome.listing.added, 40);
    EXPECT_EQ(outcome.hashing.hashed, 40);
    EXPECT_FALSE(outcome.hashing.cancelled);
    // Queued progress signals can arrive after the refresh's result, so the test waits until the
    // final count has been delivered.
    test::waitUntil([&] { return !progress.empty() && progress.back().first == 40; });
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(qsizetype(40), qsizetype(40)));
    EXPECT_TRUE(onLoopThread);

    // Amounts 110 to 119 are i = 10 to 19, and Shop0 needs i divisible by 3. That leaves i = 12,
    // 15 and 18: amounts 112, 115 and 118, in months 01, 04 and 07 on days 13, 16 and 19. The
    // lower-case "shop0" still matches, so the vendor filter ignores case.
    const std::vector<IndexEntry> found = runAsync(
        archive.search(folder.saveFolder(),
                       {.minAmount = 110, .maxAmount = 119, .vendor = QStringLiteral("shop0")}));
    QStringList names;
    for (const IndexEntry& entry : found) {
        EXPECT_FALSE(entry.sha256.isEmpty());
        names << entry.fileName();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("20240113_112_Shop0.pdf"),
                                  QStringLiteral("20240416_115_Shop0.pdf"),
                                  QStringLiteral("20240719_118_Shop0.pdf")}));
    // Each vendor is listed once, with its filed spelling, however many files carry it.
    EXPECT_EQ(
        runAsync(archive.vendors(folder.saveFolder())),
        (QStringList{QStringLiteral("Shop0"), QStringLiteral("Shop1"), QStringLiteral("Shop2")}));
}

TEST_F(ArchiveIndexTest, newerHashingPass_stopsTheOlderOne) {
    fill(1000);
    runAsync(archive.refreshListing(folder.saveFolder()));
    // Both passes are started before either is awaited, so the newer one starts while the older
    // one is still running.
    auto older = archive.hashPending(folder.saveFolder());
    auto newer = archive.hashPending(folder.saveFolder());
    const HashingOutcome first = runAsync(std::move(older), std::chrono::seconds(60));
    const HashingOutcome second = runAsync(std::move(newer), std::chrono::seconds(60));
    EXPECT_TRUE(first.cancelled);
    EXPECT_FALSE(second.cancelled);
    // The older pass stopped part way; the loop below shows that the newer pass hashed everything
    // it left.
    EXPECT_LT(first.hashed, 1000);
    // Nothing is left out.
    for (const IndexEntry& entry : runAsync(archive.search(folder.saveFolder(), {}))) {
        EXPECT_FALSE(entry.sha256.isEmpty()) << entry.path.toStdString();
    }
}

TEST_F(ArchiveIndexTest, cancelRefresh_stopsHashingAndTheNextRefreshFinishes) {
    fill(1000);
    runAsync(archive.refreshListing(folder.saveFolder()));
    auto pass = archive.hashPending(folder.saveFolder());
    // Cancelling before the pass is even awaited still makes it end as cancelled.
    archive.cancelRefresh();
    const HashingOutcome stopped = runAsync(std::move(pass), std::chrono::seconds(60));
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_LT(stopped.hashed, 1000);
    const RefreshOutcome again =
        runAsync(archive.refresh(folder.saveFolder()), std::chrono::seconds(60));
    // The listing is unchanged since the first refresh, so the second refresh only has hashing
    // left to do.
    EXPECT_EQ(again.listing.added + again.listing.changed + again.listing.removed, 0);
    // If 300 files were hashed before the stop, the next refresh hashes the other 700: no file is
    // hashed twice or skipped.
    EXPECT_EQ(stopped.hashed + again.hashing.hashed, 1000);
}

TEST_F(ArchiveIndexTest, updateFileAndExport_workOnTheIndexAndTheDisk) {
    // The save folder is listed while still empty, so the file put next reaches the index only
    // through updateFile.
    runAsync(archive.refreshListing(folder.saveFolder()));
    const QString filed = folder.put(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
    runAsync(archive.updateFile(folder.saveFolder(), filed));
    const std::vector<IndexEntry> found = runAsync(archive.search(folder.saveFolder(), {}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].sha256.isEmpty());

    const QString book = folder.indexFolder() + QStringLiteral("/book.csv");
    runAsync(archive.exportIndexBook(book, found));
    QFile written(book);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The book row holds sequence 1, the date written with dashes, the amount, the vendor, an
    // empty memo, and then the relative path.
    EXPECT_TRUE(written.readAll().contains("1,2024-03-15,1100,Amazon,,2024/03/"));
}

TEST_F(ArchiveIndexTest, failures_reachTheAwaitingSideWithTheirText) {
    try {
        // A save folder that does not exist comes back as a platform::Error thrown out of runAsync
        // on the awaiting side.
        runAsync(archive.refreshListing(folder.saveFolder() + QStringLiteral("/missing")));
        FAIL() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("保存先フォルダを読めません")))
            << error.what();
    }
    // Writing the book into a folder that does not exist fails even when there are no entries to
    // write.
    EXPECT_THROW(
        runAsync(archive.exportIndexBook(folder.saveFolder() + QStringLiteral("/no/x.csv"), {})),
        platform::Error);
}

}  // namespace
}  // namespace quillory::archive
