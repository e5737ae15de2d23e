// Corrections, withdrawals and restorations of filed receipts in a real temporary save folder:
// where the file goes, which folders are made, taken names, refusals before anything moves,
// and a move that fails midway leaving the file whole where it was.
#include "filing/receipt_relocation.h"
#include "fake_platform.h"
#include "faulty_file_system.h"
#include "filing/move_record.h"
#include "filing/posix_file_system.h"
#include "run_async.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace quillory::filing {
namespace {

using test::runAsync;

class ReceiptRelocationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(saveDir.isValid()); }
    QString save() const { return saveDir.path(); }
    // A filed receipt at `relative` below the save folder.
    QString filed(const QString& relative) {
        const QString path = save() + u'/' + relative;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(QDir().mkpath(parentFolder(path)));
        // The bytes are a PDF header plus the file's own relative path, so "2024/03/x.pdf" holds
        // "%PDF-1.4 2024/03/x.pdf" and later checks can tell which original file ended up where.
        test::writeBytes(path, QByteArray("%PDF-1.4 ") + relative.toUtf8());
        return path;
    }
    // Without a file system argument the context uses the real POSIX one, and fault tests pass
    // their own. The clock pointer comes from fakes, which lives as long as the fixture.
    RelocationContext context(std::shared_ptr<FileSystem> fs = nullptr) {
        return {save(), fs ? fs : std::make_shared<PosixFileSystem>(), fakes.platform.clock.get()};
    }
    // Every entry below the save folder but the move records' own folder.
    QStringList entries() const {
        // The move records' folder is dropped so a relocation's bookkeeping never changes a
        // comparison; ".quillory" itself and other entries below it, such as withdrawn receipts,
        // still appear.
        QStringList all = test::entriesBelow(save());
        all.removeIf(
            [](const QString& e) { return e.startsWith(QStringLiteral(".quillory/moves")); });
        return all;
    }

    test::FakePlatform fakes;
    QTemporaryDir saveDir;
};

// A row is accepted exactly when receiptValuesProblem returns empty text, and a refused row gets
// an empty file name. For example "2024-3-5", "¥0012", "A社" and memo "会議 費" give "20240305_会議
// 費_12_A社.pdf": the date becomes eight digits, the amount loses its sign and leading zeros, and
// the memo sits between date and amount.
TEST_F(ReceiptRelocationTest, valuesAreCheckedAsTheReceiptFormChecksThem) {
    struct Row {
        ReceiptNameValues values;
        bool accepted;
        QString name;
    };
    // Refused rows cover an impossible day, the years 1899 and 2101, a non-digit or empty amount,
    // a blank vendor, a slash in the vendor and a line break in the memo.
    const Row rows[] = {
        {{"20240315", "1,200", "東京商店", ""}, true, "20240315_1200_東京商店.pdf"},
        {{"2024-3-5", "¥0012", "A社", "会議 費"}, true, "20240305_会議 費_12_A社.pdf"},
        {{"令和6年4月1日", "500円", "B", ""}, true, "20240401_500_B.pdf"},
        {{"20240230", "100", "A", ""}, false, ""},
        {{"18991231", "100", "A", ""}, false, ""},
        {{"21010101", "100", "A", ""}, false, ""},
        {{"20240315", "12a", "A", ""}, false, ""},
        {{"20240315", "", "A", ""}, false, ""},
        {{"20240315", "100", "  ", ""}, false, ""},
        {{"20240315", "100", "A/B", ""}, false, ""},
        {{"20240315", "100", "A", "line\nbreak"}, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(
            (row.values.date + u' ' + row.values.amount + u' ' + row.values.vendor).toStdString());
        EXPECT_EQ(receiptValuesProblem(row.values).isEmpty(), row.accepted);
        EXPECT_EQ(receiptFileName(row.values), row.name);
    }
}

// The receipt moves to the year/month folder of its new date under its new name. An emptied old
// month folder is kept, and the same values spelled differently, as in the last row, leave the
// file where it is.
TEST_F(ReceiptRelocationTest, correction_refilesUnderTheNewNameAndMonth) {
    struct Row {
        const char* name;
        QString before;
        ReceiptNameValues values;
        QString after;
        QStringList entriesAfter;
    };
    const Row rows[] = {
        {"amount only: same folder, new name",
         "2024/03/20240315_1000_A.pdf",
         {"20240315", "1200", "A", ""},
         "2024/03/20240315_1200_A.pdf",
         {"2024", "2024/03", "2024/03/20240315_1200_A.pdf"}},
        {"another month: its folder made, the old one stays",
         "2024/03/20240315_1000_A.pdf",
         {"20240402", "1000", "A", ""},
         "2024/04/20240402_1000_A.pdf",
         {"2024", "2024/03", "2024/04", "2024/04/20240402_1000_A.pdf"}},
        {"another year",
         "2024/03/20240315_1000_A.pdf",
         {"20231231", "1000", "A", "memo"},
         "2023/12/20231231_memo_1000_A.pdf",
         {"2023", "2023/12", "2023/12/20231231_memo_1000_A.pdf", "2024", "2024/03"}},
        {"nothing changed: the file stays",
         "2024/03/20240315_1000_A.pdf",
         {"2024-03-15", "1,000", "A", ""},
         "2024/03/20240315_1000_A.pdf",
         {"2024", "2024/03", "2024/03/20240315_1000_A.pdf"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // removeRecursively deletes the save folder itself, so it is made again before this row
        // files its receipt.
        QDir(save()).removeRecursively();
        QDir().mkpath(save());
        const QString source = filed(row.before);
        const QString moved = runAsync(
            correctReceiptFile(context(), source, row.values, QStringLiteral("金額の誤り")));
        EXPECT_EQ(moved, save() + u'/' + row.after);
        QStringList expected = row.entriesAfter;
        // ".quillory" exists only if the call wrote something there, so it is expected only when
        // present.
        if (entries().contains(QStringLiteral(".quillory"))) {
            expected << QStringLiteral(".quillory");
        }
        expected.sort();
        EXPECT_EQ(entries(), expected);
        // The moved file still holds its old path's text, which shows that this file was moved and
        // not a new one written.
        EXPECT_EQ(test::readBytes(moved), QByteArray("%PDF-1.4 ") + row.before.toUtf8());
    }
}

// With _A and _A_2 already in April, the correction takes _A_3. Withdrawals are numbered the same
// way, and a restore onto a name filed again takes the next number.
TEST_F(ReceiptRelocationTest, takenNamesGetTheNextNumber) {
    filed(QStringLiteral("2024/04/20240402_1000_A.pdf"));
    filed(QStringLiteral("2024/04/20240402_1000_A_2.pdf"));
    const QString source = filed(QStringLiteral("2024/03/20240315_1000_A.pdf"));
    const QString corrected = runAsync(correctReceiptFile(
        context(), source, {"20240402", "1000", "A", ""}, QStringLiteral("日付の誤り")));
    EXPECT_EQ(corrected, save() + QStringLiteral("/2024/04/20240402_1000_A_3.pdf"));

    // Withdrawn twice under one name, then restored over a name filed again meanwhile.
    const QString first = filed(QStringLiteral("2024/05/20240501_10_B.pdf"));
    const QString withdrawnFirst =
        runAsync(withdrawReceiptFile(context(), first, QStringLiteral("重複")));
    const QString second = filed(QStringLiteral("2024/05/20240501_10_B.pdf"));
    const QString withdrawnSecond =
        runAsync(withdrawReceiptFile(context(), second, QStringLiteral("重複")));
    EXPECT_EQ(withdrawnFirst,
              withdrawnReceiptsFolder(save()) + QStringLiteral("/20240501_10_B.pdf"));
    EXPECT_EQ(withdrawnSecond,
              withdrawnReceiptsFolder(save()) + QStringLiteral("/20240501_10_B_2.pdf"));
    // The original name is taken again, so restoring the first withdrawal falls back to _2, and
    // its bytes still name the first filing.
    filed(QStringLiteral("2024/05/20240501_10_B.pdf"));
    const QString restored = runAsync(
        restoreReceiptFile(context(), withdrawnFirst, "20240501", QStringLiteral("誤って取消")));
    EXPECT_EQ(restored, save() + QStringLiteral("/2024/05/20240501_10_B_2.pdf"));
    EXPECT_EQ(test::readBytes(restored), QByteArray("%PDF-1.4 2024/05/20240501_10_B.pdf"));
}

// A withdrawal moves the receipt into ".quillory/取消済み" without changing its name. The restore
// takes the month from the given date and brings the file back to its old path.
TEST_F(ReceiptRelocationTest, withdrawAndRestore_keepTheFileAndItsName) {
    const QString source = filed(QStringLiteral("2024/03/20240315_1000_A.pdf"));
    const QString withdrawn =
        runAsync(withdrawReceiptFile(context(), source, QStringLiteral("二重計上")));
    EXPECT_EQ(withdrawn, save() + QStringLiteral("/.quillory/取消済み/20240315_1000_A.pdf"));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_TRUE(QFile::exists(withdrawn));

    // Its month folder was removed by hand meanwhile: made again on the way back.
    QDir(save() + QStringLiteral("/2024")).removeRecursively();
    const QString restored = runAsync(
        restoreReceiptFile(context(), withdrawn, "20240315", QStringLiteral("取消の誤り")));
    EXPECT_EQ(restored, source);
    EXPECT_FALSE(QFile::exists(withdrawn));
    EXPECT_EQ(test::readBytes(restored), QByteArray("%PDF-1.4 2024/03/20240315_1000_A.pdf"));
}

// Each refusal happens before anything is written. A blank reason raises ReasonMissingError in all
// three operations, and an impossible date raises platform::Error. The unchanged listing and the
// missing ".quillory" show that no file moved and no record was begun.
TEST_F(ReceiptRelocationTest, refusals_leaveEverythingWhereItWas) {
    const QString source = filed(QStringLiteral("2024/03/20240315_1000_A.pdf"));
    const QStringList before = entries();
    // The second reason mixes a space, a tab and an ideographic space, so whitespace alone counts
    // as blank.
    for (const QString& reason : {QString(), QStringLiteral(" \t　")}) {
        EXPECT_THROW(
            runAsync(correctReceiptFile(context(), source, {"20240402", "1", "A", ""}, reason)),
            ReasonMissingError);
        EXPECT_THROW(runAsync(withdrawReceiptFile(context(), source, reason)), ReasonMissingError);
        EXPECT_THROW(runAsync(restoreReceiptFile(context(), source, "20240402", reason)),
                     ReasonMissingError);
    }
    // 20240231 has no such day, so the values check refuses it even though a reason is given.
    EXPECT_THROW(runAsync(correctReceiptFile(context(), source, {"20240231", "1", "A", ""},
                                             QStringLiteral("理由"))),
                 platform::Error);
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(QFile::exists(save() + QStringLiteral("/.quillory")));
}

// With rename refused as EXDEV, the move falls back to copying and comparing. Each copy fault must
// abort both a correction and a withdrawal, leave the source's bytes unchanged, and leave no April
// folder and nothing in the withdrawn folder.
TEST_F(ReceiptRelocationTest, aMoveThatFailsMidwayLeavesTheFileWholeWhereItWas) {
    struct Row {
        const char* name;
        test::CopyFault fault;
    };
    const Row rows[] = {
        {"copy fails halfway", test::CopyFault::FailsHalfway},
        {"copy stores only half", test::CopyFault::DropsSecondHalf},
        {"copy reports success with half", test::CopyFault::ReportsSuccessShort},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(save()).removeRecursively();
        QDir().mkpath(save());
        const QString source = filed(QStringLiteral("2024/03/20240315_1000_A.pdf"));
        auto fs = std::make_shared<test::FaultyFileSystem>();
        fs->renameErrno = EXDEV;  // as across two file systems: copied, then compared
        fs->copyFault = row.fault;
        EXPECT_THROW(runAsync(correctReceiptFile(context(fs), source, {"20240402", "1000", "A", ""},
                                                 QStringLiteral("日付の誤り"))),
                     platform::Error);
        EXPECT_EQ(test::readBytes(source), QByteArray("%PDF-1.4 2024/03/20240315_1000_A.pdf"));
        EXPECT_FALSE(QFile::exists(save() + QStringLiteral("/2024/04")));
        EXPECT_THROW(runAsync(withdrawReceiptFile(context(fs), source, QStringLiteral("重複"))),
                     platform::Error);
        EXPECT_EQ(test::readBytes(source), QByteArray("%PDF-1.4 2024/03/20240315_1000_A.pdf"));
        EXPECT_TRUE(QDir(withdrawnReceiptsFolder(save())).isEmpty());
    }
}

}  // namespace
}  // namespace quillory::filing
