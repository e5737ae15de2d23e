// Month-end batches through the receipt screen's state: a queue of receipts read one after
// the other, skipping, a failed read in the middle, and taking the last filing back. Real PDFs
// and real folders; the platform services are fakes that answer at once (the two seconds
// after a filing included).
#include "fake_platform.h"
#include "fake_receipt_ui.h"
#include "filing/posix_file_system.h"
#include "pdf_fixtures.h"
#include "platform/preference_keys.h"
#include "receipt/receipt_screen_state.h"
#include "run_async.h"
#include "vendors/learned_vendors_store.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quillory::screen {
namespace {

using test::runAsync;
using test::waitUntil;

// Fixture for batches: a save folder taken from the preferences, an inbox folder for receipts, and
// one ReceiptScreenState that lives as long as the test.
class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(saveDir.isValid());
        ASSERT_TRUE(inbox.isValid());
        fakes.preferences->values[QStringLiteral("save_directory")] = saveDir.path();
        // Restoring reads the save_directory preference set just above; filings before this would
        // have no target folder.
        runAsync(state.saveFolderSetting().restore());
    }
    // A receipt of `day` March 2024 for `amount` yen from Amazon.
    QString receipt(const QString& name, int day, int amount) {
        // Writes the date, the total and the vendor on three lines: day 1 and amount 100 give text
        // that files as 20240301_100_ plus the vendor.
        const QString path = inbox.filePath(name);
        test::writeTextPdf(
            path, {QStringLiteral("2024年3月%1日\n合計 ¥%2\nAmazon.co.jp").arg(day).arg(amount)});
        return path;
    }
    // A receipt is settled once its text panel no longer shows loading.
    bool settled() const { return !isLoading(state.intake().textPanel()); }
    // Lists the files filed for March 2024, sorted by name, from the year/month folder inside the
    // save folder.
    QStringList filed() const {
        return QDir(saveDir.filePath(QStringLiteral("2024/03"))).entryList(QDir::Files, QDir::Name);
    }
    // Files the receipt on screen and waits for the next one to be read.
    void confirmAndWait() {
        // The next receipt is read only after the clock's wait, so settled is polled rather than
        // checked once.
        runAsync(state.filing().confirmAndFile());
        ASSERT_TRUE(waitUntil([&] { return settled(); }));
    }

    QTemporaryDir saveDir;
    QTemporaryDir inbox;
    test::FakePlatform fakes;
    test::FakeReceiptUi ui;
    ReceiptScreenState state{ui, fakes.platform, std::make_shared<filing::PosixFileSystem>(),
                             nullptr};
};

TEST_F(Batch, queue_readsInOrderAfterEachFiling_andSkipLeavesAReceiptWhereItIs) {
    const QString a = receipt(QStringLiteral("a.pdf"), 1, 100);
    const QString b = receipt(QStringLiteral("b.pdf"), 2, 200);
    const QString c = receipt(QStringLiteral("c.pdf"), 3, 300);
    // The first path becomes current and the rest wait in the order given.
    runAsync(state.intake().takeInAll({a, b, c}));
    EXPECT_EQ(state.intake().currentFilePath(), a);
    EXPECT_EQ(state.intake().waiting(), (QStringList{b, c}));

    confirmAndWait();
    // The two seconds on view went through the clock, then the next one was read.
    EXPECT_EQ(fakes.clock->waits.back(), std::chrono::seconds(2));
    EXPECT_EQ(state.intake().currentFilePath(), b);
    EXPECT_EQ(state.draft().amount(), QStringLiteral("200"));
    EXPECT_EQ(state.intake().waiting(), QStringList{c});

    // Skipping files nothing and moves straight to the next waiting receipt.
    state.intake().skip();
    ASSERT_TRUE(waitUntil([&] { return state.intake().currentFilePath() == c && settled(); }));
    EXPECT_TRUE(state.intake().waiting().isEmpty());
    EXPECT_TRUE(QFile::exists(b));  // skipped: left where it was

    confirmAndWait();
    // Filing the last receipt leaves no current file and the idle prompt.
    EXPECT_TRUE(state.intake().currentFilePath().isEmpty());
    EXPECT_EQ(panelText(state.intake().textPanel()), QStringLiteral("PDFを読み込んでください"));
    // Only the first and the last receipts were filed; b was skipped.
    EXPECT_EQ(filed(), (QStringList{QStringLiteral("20240301_100_Amazon.pdf"),
                                    QStringLiteral("20240303_300_Amazon.pdf")}));
}

// A damaged PDF in the middle stops the batch on an error until it is skipped; the receipts around
// it are kept.
TEST_F(Batch, failedReadInTheMiddle_staysUntilSkippedAndNothingIsLost) {
    const QString a = receipt(QStringLiteral("a.pdf"), 1, 100);
    const QString broken = inbox.filePath(QStringLiteral("broken.pdf"));
    test::writeDamagedPdf(broken);
    const QString c = receipt(QStringLiteral("c.pdf"), 3, 300);
    runAsync(state.intake().takeInAll({a, broken, c}));
    confirmAndWait();
    // The damaged one is on screen as an error; nothing is filed until it is skipped.
    EXPECT_TRUE(showsFailure(state.intake().textPanel()));
    // A failed read has no current file, so the confirmAndFile below files nothing.
    EXPECT_TRUE(state.intake().currentFilePath().isEmpty());
    EXPECT_EQ(state.intake().waiting(), QStringList{c});
    runAsync(state.filing().confirmAndFile());
    EXPECT_EQ(filed().size(), 1);
    state.intake().skip();
    ASSERT_TRUE(waitUntil([&] { return state.intake().currentFilePath() == c && settled(); }));
    // The damaged file stays in the inbox after the skip.
    EXPECT_TRUE(QFile::exists(broken));
}

// A new arrival takes the screen; the receipt it replaced goes back to the front of the queue,
// ahead of those still waiting.
TEST_F(Batch, newArrivalSupersedesAQueuedReceipt_whichWaitsAgain) {
    const QString a = receipt(QStringLiteral("a.pdf"), 1, 100);
    const QString b = receipt(QStringLiteral("b.pdf"), 2, 200);
    const QString late = receipt(QStringLiteral("late.pdf"), 9, 900);
    runAsync(state.intake().takeInAll({a, b}));
    runAsync(state.intake().takeInAll({late}));
    EXPECT_EQ(state.intake().currentFilePath(), late);
    EXPECT_EQ(state.intake().waiting(), (QStringList{a, b}));
    // removeFromQueue takes one waiting path out and keeps the order of the rest.
    state.intake().removeFromQueue(a);
    EXPECT_EQ(state.intake().waiting(), QStringList{b});
}

// Of four dropped paths the two PDFs are queued, including the upper-case B.PDF, and the two
// others are reported in one bar with their count.
TEST_F(Batch, mixedDrop_queuesThePdfsAndReportsTheOthersOnce) {
    const QString a = receipt(QStringLiteral("a.pdf"), 1, 100);
    const QString b = receipt(QStringLiteral("B.PDF"), 2, 200);
    runAsync(state.intake().takeInAll({inbox.filePath(QStringLiteral("x.png")), a,
                                       inbox.filePath(QStringLiteral("notes.txt")), b}));
    EXPECT_EQ(state.intake().currentFilePath(), a);
    EXPECT_EQ(state.intake().waiting(), QStringList{b});
    const auto reports =
        std::count_if(ui.messages.cbegin(), ui.messages.cend(), [](const auto& bar) {
            return bar.text == QStringLiteral("PDFではないファイル 2 件をスキップしました");
        });
    EXPECT_EQ(reports, 1);
}

// A picked folder queues its own PDFs sorted by name; the PDF in the subfolder and the text file
// are left out.
TEST_F(Batch, folder_queuesItsPdfsByName_notItsSubfolders) {
    QDir folder(inbox.filePath(QStringLiteral("march")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral("inner")));
    for (const char* name : {"b.pdf", "a.pdf", "inner/c.pdf"}) {
        test::writeTextPdf(folder.filePath(QString::fromUtf8(name)), {QStringLiteral("合計 ¥1")});
    }
    test::writeFileBytes(folder.filePath(QStringLiteral("readme.txt")), "x");
    // The fake dialog answers the folder prompt with this path.
    fakes.fileDialogs->folderAnswers.push_back(folder.path());
    runAsync(state.intake().pickFolderAndTakeIn());
    EXPECT_EQ(state.intake().currentFilePath(), folder.filePath(QStringLiteral("a.pdf")));
    EXPECT_EQ(state.intake().waiting(), QStringList{folder.filePath(QStringLiteral("b.pdf"))});
}

TEST_F(Batch, undo_putsTheFileBackCountsBackAndReadsItAgain) {
    // The name is taken, so the filing adds "_2"; the history had Amazon once before.
    QDir().mkpath(saveDir.filePath(QStringLiteral("2024/03")));
    test::writeFileBytes(saveDir.filePath(QStringLiteral("2024/03/20240301_100_Amazon.pdf")),
                         "older");
    // Counting the vendor once beforehand makes the count two after the filing and one after the
    // undo.
    state.vendorBook().count(QStringLiteral("Amazon"));
    const QString a = receipt(QStringLiteral("a.pdf"), 1, 100);
    // The original bytes are kept to prove the undo brings back the same file.
    QFile original(a);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    const QString b = receipt(QStringLiteral("b.pdf"), 2, 200);
    runAsync(state.intake().takeInAll({a, b}));
    confirmAndWait();
    ASSERT_TRUE(state.filing().undoRecord().canUndo());
    EXPECT_EQ(state.vendorBook().history()[0].second.count, 2);
    EXPECT_EQ(state.intake().currentFilePath(), b);

    // Undoing while b is on screen brings back a's exact bytes, removes the _2 copy, lowers the
    // count, and cannot be undone twice.
    runAsync(state.filing().undoLastFiling());
    QFile back(a);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), bytes);
    // Only the older file is left; the filing's copy with the _2 suffix is gone.
    EXPECT_EQ(filed(), QStringList{QStringLiteral("20240301_100_Amazon.pdf")});
    EXPECT_EQ(state.vendorBook().history()[0].second.count, 1);
    EXPECT_FALSE(state.filing().undoRecord().canUndo());
    // The receipt is on screen again; the one read since waits again.
    EXPECT_EQ(state.intake().currentFilePath(), a);
    EXPECT_EQ(state.draft().amount(), QStringLiteral("100"));
    EXPECT_EQ(state.intake().waiting(), QStringList{b});
}

// Undoing the only filing of a vendor empties the history and the learned numbers and removes the
// month and year folders the filing created.
TEST_F(Batch, undo_toAHistoryOfNone_removesTheEntryTheFolderAndWhatWasLearned) {
    const QString path = inbox.filePath(QStringLiteral("n.pdf"));
    test::writeTextPdf(path, {QStringLiteral("株式会社ミナト\n登録番号 T8110001016860\n"
                                             "2025年6月1日\n合計 ¥500")});
    runAsync(state.intake().takeIn(path));
    ASSERT_EQ(state.draft().vendor(), QStringLiteral("株式会社ミナト"));
    runAsync(state.filing().confirmAndFile());
    ASSERT_TRUE(QDir(saveDir.filePath(QStringLiteral("2025/06"))).exists());
    // The number after 登録番号 was learned and written to the preferences by the filing.
    ASSERT_TRUE(fakes.preferences->values.value(platform::preference_keys::learnedVendors())
                    .contains(u"T8110001016860"));

    runAsync(state.filing().undoLastFiling());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(state.vendorBook().history().empty());
    // An emptied store is written back as an empty JSON object, not removed.
    EXPECT_EQ(fakes.preferences->values.value(QStringLiteral("vendor_history")),
              QStringLiteral("{}"));
    EXPECT_EQ(fakes.preferences->values.value(platform::preference_keys::learnedVendors()),
              QStringLiteral("{}"));
    // The month and year folders its filing made are gone, being empty again.
    EXPECT_FALSE(QDir(saveDir.filePath(QStringLiteral("2025/06"))).exists());
    EXPECT_FALSE(QDir(saveDir.filePath(QStringLiteral("2025"))).exists());
}

TEST_F(Batch, storedDataThatCannotBeWritten_filesSaysSoUndoesAndGoesOn) {
    // The configuration refuses every write of the history and the learned numbers.
    fakes.preferences->failingWrites << QStringLiteral("vendor_history")
                                     << platform::preference_keys::learnedVendors();
    const QString a = inbox.filePath(QStringLiteral("a.pdf"));
    test::writeTextPdf(a, {QStringLiteral("株式会社ミナト\n登録番号 T8110001016860\n"
                                          "2024年3月1日\n合計 ¥100")});
    const QString b = receipt(QStringLiteral("b.pdf"), 2, 200);
    runAsync(state.intake().takeInAll({a, b}));
    confirmAndWait();

    // Filed and said so, with what could not be saved below the folder.
    EXPECT_EQ(filed(), QStringList{QStringLiteral("20240301_100_株式会社ミナト.pdf")});
    EXPECT_FALSE(QFile::exists(a));
    const auto success = std::find_if(ui.messages.rbegin(), ui.messages.rend(), [](const auto& m) {
        return m.kind == ui::MessageBar::Kind::Success;
    });
    ASSERT_NE(success, ui.messages.rend());
    EXPECT_EQ(success->text, QStringLiteral("20240301_100_株式会社ミナト.pdf として保存しました!"));
    // The detail gives the folder first, then one line for each store that failed, with the
    // preference error text.
    EXPECT_EQ(success->detail,
              QStringLiteral("保存先: 2024/03/\n"
                             "ただし取引先の履歴を保存できませんでした: Cannot write preferences, "
                             "path = 'vendor_history'\n"
                             "ただし登録番号と取引先の対応を保存できませんでした: Cannot write "
                             "preferences, path = 'learned_vendors'"));
    EXPECT_EQ(success->secondActionLabel, QStringLiteral("元に戻す"));
    // The count stays in memory for this run; the batch went on to the next receipt.
    ASSERT_EQ(state.vendorBook().history().size(), 1u);
    EXPECT_EQ(state.vendorBook().history()[0].second.count, 1);
    EXPECT_EQ(state.intake().currentFilePath(), b);
    EXPECT_TRUE(state.intake().waiting().isEmpty());

    ASSERT_TRUE(state.filing().undoRecord().canUndo());
    runAsync(state.filing().undoLastFiling());
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(filed().isEmpty());
    EXPECT_TRUE(state.vendorBook().history().empty());
    EXPECT_EQ(state.intake().currentFilePath(), a);
    // The history was never written, so undo leaves the key absent.
    EXPECT_FALSE(fakes.preferences->values.contains(QStringLiteral("vendor_history")));
}

// Undo subtracts only its own count from what the store holds now; counts and vendors added
// meanwhile by another instance are kept.
TEST_F(Batch, undo_takesBackOnlyItsOwnCountWhenAnotherInstanceCountedMeanwhile) {
    fakes.preferences->values[QStringLiteral("vendor_history")] = QStringLiteral(
        R"({"Amazon":{"count":6,"lastUsed":"2024-01-01T00:00:00.000"},"old":{"count":7,"lastUsed":"?"}})");
    // Loading makes the stored count of six the base, so the filing writes seven.
    runAsync(state.vendorBook().load());
    const QString a = receipt(QStringLiteral("a.pdf"), 1, 100);
    runAsync(state.intake().takeIn(a));
    runAsync(state.filing().confirmAndFile());
    EXPECT_EQ(fakes.preferences->values.value(QStringLiteral("vendor_history")),
              QStringLiteral(R"({"Amazon":{"count":7,"lastUsed":"2024-03-15T10:20:30.123456"},)"
                             R"("old":{"count":7,"lastUsed":"?"}})"));
    // Another instance files two more from Amazon and one from Canva.
    fakes.preferences->values[QStringLiteral("vendor_history")] = QStringLiteral(
        R"({"Amazon":{"count":9,"lastUsed":"2024-03-15T11:00:00.000"},"old":{"count":7,"lastUsed":"?"},)"
        R"("Canva":{"count":1,"lastUsed":"2024-03-15T11:00:00.000"}})");

    // The store now says nine; undo writes eight, not six, and keeps the other instance's lastUsed
    // and its new vendor.
    runAsync(state.filing().undoLastFiling());
    // The write after undo is awaited by polling until the count of eight appears.
    ASSERT_TRUE(waitUntil([&] {
        return fakes.preferences->values.value(QStringLiteral("vendor_history"))
            .contains(u"\"count\":8");
    }));
    EXPECT_EQ(fakes.preferences->values.value(QStringLiteral("vendor_history")),
              QStringLiteral(R"({"Amazon":{"count":8,"lastUsed":"2024-03-15T11:00:00.000"},)"
                             R"("old":{"count":7,"lastUsed":"?"},)"
                             R"("Canva":{"count":1,"lastUsed":"2024-03-15T11:00:00.000"}})"));
    // What this instance shows is the store's, every readable record of it.
    ASSERT_EQ(state.vendorBook().counts().size(), 2);
    EXPECT_EQ(state.vendorBook().counts()[0],
              (QPair<QString, qint64>(QStringLiteral("Amazon"), 8)));
    EXPECT_EQ(state.vendorBook().counts()[1], (QPair<QString, qint64>(QStringLiteral("Canva"), 1)));
}

// Undo removes a learned number only if it still maps to the name this filing wrote; one renamed
// meanwhile by another instance, and unrelated entries, are kept.
TEST_F(Batch, undo_leavesANumberLearnedAnotherWayMeanwhile) {
    fakes.preferences->values[platform::preference_keys::learnedVendors()] =
        QStringLiteral(R"({"T1":"kept as it is","T7120001168421":"Xserver"})");
    const QString path = inbox.filePath(QStringLiteral("n.pdf"));
    test::writeTextPdf(path, {QStringLiteral("株式会社ミナト\n登録番号 T8110001016860\n"
                                             "登録番号 T7120001168421\n2025年6月1日\n合計 ¥500")});
    runAsync(state.intake().takeIn(path));
    // The typed name replaces the proposed vendor, so both numbers on the receipt are learned
    // under it.
    state.editor().typeVendor(QStringLiteral("ミナト"), 3);
    runAsync(state.filing().confirmAndFile());
    EXPECT_EQ(fakes.preferences->values.value(platform::preference_keys::learnedVendors()),
              QStringLiteral(R"({"T1":"kept as it is","T7120001168421":"ミナト",)"
                             R"("T8110001016860":"ミナト"})"));
    // Another instance files T7120001168421 under another name before this one undoes.
    fakes.preferences->values[platform::preference_keys::learnedVendors()] =
        QStringLiteral(R"({"T1":"kept as it is","T7120001168421":"エックス",)"
                       R"("T8110001016860":"ミナト"})");
    runAsync(state.filing().undoLastFiling());
    ASSERT_TRUE(waitUntil([&] {
        return !fakes.preferences->values.value(platform::preference_keys::learnedVendors())
                    .contains(u"T811");
    }));
    EXPECT_EQ(fakes.preferences->values.value(platform::preference_keys::learnedVendors()),
              QStringLiteral(R"({"T1":"kept as it is","T7120001168421":"エックス"})"));
}

// If a file has taken the receipt's old path, undo reports an error, overwrites nothing and leaves
// the filing and the count as they were.
TEST_F(Batch, undo_whenTheOldPlaceIsTaken_overwritesNothingAndKeepsTheFiling) {
    const QString a = receipt(QStringLiteral("a.pdf"), 1, 100);
    runAsync(state.intake().takeIn(a));
    runAsync(state.filing().confirmAndFile());
    // Another file now sits at the path the receipt was filed from.
    test::writeFileBytes(a, "a new file with the old name");

    runAsync(state.filing().undoLastFiling());
    EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("元に戻せませんでした: ")));
    EXPECT_EQ(ui.messages.back().kind, ui::MessageBar::Kind::Error);
    QFile kept(a);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("a new file with the old name"));
    EXPECT_EQ(filed(), QStringList{QStringLiteral("20240301_100_Amazon.pdf")});
    EXPECT_EQ(state.vendorBook().history()[0].second.count, 1);
    // Once the place is free the filing can still be taken back.
    EXPECT_TRUE(state.filing().undoRecord().canUndo());
    // Removing the blocking file lets the same undo record succeed.
    QFile::remove(a);
    runAsync(state.filing().undoLastFiling());
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(filed().isEmpty());
}

// The success bar's second action takes the filing back; the file reappears asynchronously, so its
// return is polled.
TEST_F(Batch, successBar_offersToTakeTheFilingBack) {
    const QString a = receipt(QStringLiteral("a.pdf"), 1, 100);
    runAsync(state.intake().takeIn(a));
    runAsync(state.filing().confirmAndFile());
    const auto success =
        std::find_if(ui.messages.crbegin(), ui.messages.crend(),
                     [](const auto& bar) { return bar.kind == ui::MessageBar::Kind::Success; });
    ASSERT_NE(success, ui.messages.crend());
    EXPECT_EQ(success->secondActionLabel, QStringLiteral("元に戻す"));
    success->secondAction();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(a); }));
}

}  // namespace
}  // namespace quillory::screen
