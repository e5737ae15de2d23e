// Corrections, withdrawals and restorations from start to end over a real save folder, index
// and journal: where the file goes, what a search finds afterwards, the journal's event; a
// refused reason and a move that fails midway leave the file whole and the journal without an
// event. Also the histories built from the journal and their CSV bytes.
#include "search/receipt_changes.h"
#include "fake_platform.h"
#include "filing/file_errors.h"
#include "filing/posix_file_system.h"
#include "journal/journal.h"
#include "journal/journal_person.h"
#include "run_async.h"
#include "search/receipt_history.h"
#include "search/withdrawn_receipts.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "qt_printers.h"

namespace quillory::screen {
namespace {

using test::runAsync;

// The real file system, whose copies fail halfway once renames are refused as between two
// file systems: the seam the app's moves go through.
class CopyFailingFileSystem : public filing::PosixFileSystem {
public:
    // Only renames whose source contains "/.quillory-" go through. Every other rename throws the
    // cross-device error, which pushes the app onto its copy path.
    void renameNoReplace(const QString& source, const QString& target) override {
        if (!source.contains(QStringLiteral("/.quillory-"))) {
            throw filing::FileOperationError(QStringLiteral("ファイルを移動できません"), source,
                                             QStringLiteral("Invalid cross-device link"));
        }
        PosixFileSystem::renameNoReplace(source, target);
    }
    // Every exclusive copy creates an empty target first and then throws. This leaves a partial
    // file behind, so the test can see whether a failed move leaves anything in the target folder.
    void copyExclusive(const QString& source, const QString& target) override {
        QFile(target).open(QIODevice::WriteOnly);  // a partial copy left behind
        throw filing::FileOperationError(QStringLiteral("コピーできません"), source,
                                         QStringLiteral("No space left on device"));
    }
};

// Runs against real files and a separate index folder. SetUp indexes both receipts. The journal
// starts empty, as the single event after a correction shows.
class ReceiptChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(saveDir.isValid());
        ASSERT_TRUE(indexDir.isValid());
        put(QStringLiteral("2024/03/20240315_1000_東京商店.pdf"));
        put(QStringLiteral("2024/03/20240320_500_B社.pdf"));
        fakes.preferences->values[QString::fromUtf16(journal::personPreferenceKey)] =
            QStringLiteral("山田");
        // Builds the index from the folder, so searches find both receipts.
        runAsync(archive->refreshListing(save()));
    }
    QString save() const { return saveDir.path(); }
    void put(const QString& relative) {
        const QString path = saveDir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n% " + relative.toUtf8() + "\n%%EOF\n");
    }
    // Built anew on each call, so a fileSystem swapped in by a test reaches the next change.
    ReceiptChangeContext context() { return {save(), fileSystem, archive, &fakes.platform}; }
    // The filed entry at `relative`, as a search finds it.
    archive::IndexEntry entry(const QString& relative) {
        for (const archive::IndexEntry& found : paths()) {
            if (found.path == relative) {
                return found;
            }
        }
        ADD_FAILURE() << "not in the index: " << relative.toStdString();
        return {};
    }
    std::vector<archive::IndexEntry> paths() { return runAsync(archive->search(save(), {})); }
    QStringList indexed() {
        QStringList found;
        for (const archive::IndexEntry& e : paths()) {
            found << e.path;
        }
        return found;
    }
    std::vector<journal::JournalEntry> events() {
        return journal::Journal(save(), fileSystem).read().entries;
    }

    test::FakePlatform fakes;
    QTemporaryDir saveDir;
    QTemporaryDir indexDir;
    std::shared_ptr<filing::FileSystem> fileSystem = std::make_shared<filing::PosixFileSystem>();
    // indexDir is declared before archive, so its path exists when the index is constructed.
    std::shared_ptr<archive::ArchiveIndex> archive =
        std::make_shared<archive::ArchiveIndex>(indexDir.path());
};

// A correction that changes the date into another month: the file moves, and the index and journal
// are told.
TEST_F(ReceiptChangesTest, correctionIntoAnotherMonth_movesTheFileAndTellsIndexAndJournal) {
    const archive::IndexEntry before = entry(QStringLiteral("2024/03/20240315_1000_東京商店.pdf"));
    // The date and amount are given in looser forms, plus the memo 文具. The new name puts the memo
    // between the date and the amount: 20240402_文具_1200_東京商店.pdf, in 2024/04.
    const ReceiptChanged changed =
        runAsync(correctReceipt(context(), before, {"2024-04-02", "1,200", "東京商店", "文具"},
                                QStringLiteral("日付と金額の誤り")));
    EXPECT_EQ(changed.path, QStringLiteral("2024/04/20240402_文具_1200_東京商店.pdf"));
    EXPECT_EQ(changed.journalProblem, QString());
    EXPECT_TRUE(QFile::exists(saveDir.filePath(changed.path)));
    EXPECT_FALSE(QFile::exists(saveDir.filePath(before.path)));
    // The March folder remains; B社 is still filed there.
    EXPECT_TRUE(QDir(saveDir.filePath(QStringLiteral("2024/03"))).exists());
    EXPECT_EQ(indexed(), (QStringList{QStringLiteral("2024/03/20240320_500_B社.pdf"),
                                      QStringLiteral("2024/04/20240402_文具_1200_東京商店.pdf")}));
    const archive::IndexEntry after = entry(changed.path);
    EXPECT_EQ(after.amount, 1200);
    EXPECT_EQ(after.memo, QStringLiteral("文具"));

    const std::vector<journal::JournalEntry> journal = events();
    // The journal holds only the correction; the setup's index refresh added no event.
    ASSERT_EQ(journal.size(), 1u);
    const journal::Event& event = journal[0].event;
    EXPECT_EQ(event.kind, journal::EventKind::Corrected);
    EXPECT_EQ(event.reason, QStringLiteral("日付と金額の誤り"));
    EXPECT_EQ(event.person, QStringLiteral("山田"));
    ASSERT_TRUE(event.before && event.after);
    EXPECT_EQ(event.before->path, before.path);
    EXPECT_EQ(event.before->date, QStringLiteral("20240315"));
    EXPECT_EQ(event.before->amount, 1000);
    EXPECT_EQ(event.after->path, changed.path);
    EXPECT_EQ(event.after->date, QStringLiteral("20240402"));
    EXPECT_EQ(event.after->amount, 1200);
    EXPECT_EQ(event.after->memo, QStringLiteral("文具"));
    // The sha256 recorded before the correction equals the moved file's hash in the index, so the
    // move leaves the contents unchanged.
    EXPECT_EQ(event.before->sha256, after.sha256);
    EXPECT_FALSE(event.after->sha256.isEmpty());
}

TEST_F(ReceiptChangesTest, withdrawAndRestore_takeTheReceiptOutOfTheResultsAndBack) {
    const archive::IndexEntry filed = entry(QStringLiteral("2024/03/20240320_500_B社.pdf"));
    const ReceiptChanged withdrawn =
        runAsync(withdrawReceipt(context(), filed, QStringLiteral("二重計上")));
    // The withdrawn file goes to .quillory/取消済み under the same name, outside every month folder.
    EXPECT_EQ(withdrawn.path, QStringLiteral(".quillory/取消済み/20240320_500_B社.pdf"));
    EXPECT_TRUE(QFile::exists(saveDir.filePath(withdrawn.path)));
    EXPECT_EQ(indexed(), QStringList{QStringLiteral("2024/03/20240315_1000_東京商店.pdf")});
    // A refresh from the folder keeps it out, too.
    runAsync(archive->refreshListing(save()));
    EXPECT_EQ(indexed(), QStringList{QStringLiteral("2024/03/20240315_1000_東京商店.pdf")});

    // Lists the withdrawn folder directly. The entry has the amount 500 of its name and counts as
    // withdrawn.
    const std::vector<archive::IndexEntry> listed = withdrawnEntries(save(), *fileSystem);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].path, withdrawn.path);
    EXPECT_EQ(listed[0].amount, 500);
    EXPECT_TRUE(isWithdrawn(listed[0]));

    const ReceiptChanged restored =
        runAsync(restoreReceipt(context(), listed[0], QStringLiteral("取消の誤り")));
    // The receipt goes back to the exact path it was filed at.
    EXPECT_EQ(restored.path, filed.path);
    EXPECT_EQ(indexed(), (QStringList{QStringLiteral("2024/03/20240315_1000_東京商店.pdf"),
                                      QStringLiteral("2024/03/20240320_500_B社.pdf")}));
    // After the restore, nothing is left in the withdrawn folder.
    EXPECT_TRUE(withdrawnEntries(save(), *fileSystem).empty());

    const std::vector<journal::JournalEntry> journal = events();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].event.kind, journal::EventKind::Withdrawn);
    EXPECT_EQ(journal[0].event.after->path, withdrawn.path);
    EXPECT_EQ(journal[1].event.kind, journal::EventKind::Restored);
    EXPECT_EQ(journal[1].event.before->path, withdrawn.path);
    EXPECT_EQ(journal[1].event.after->path, filed.path);
    EXPECT_EQ(journal[1].event.reason, QStringLiteral("取消の誤り"));
    // The file's history follows it through the withdrawn folder and back.
    EXPECT_EQ(eventsOfFile(journal, filed.path).size(), 2u);
}

TEST_F(ReceiptChangesTest, aTakenNameGetsTheNextNumber) {
    // Another file already holds the name the correction would produce, 20240315_1200_東京商店.pdf, so
    // the corrected file gets _2.
    put(QStringLiteral("2024/03/20240315_1200_東京商店.pdf"));
    runAsync(archive->refreshListing(save()));
    const ReceiptChanged changed = runAsync(
        correctReceipt(context(), entry(QStringLiteral("2024/03/20240315_1000_東京商店.pdf")),
                       {"20240315", "1200", "東京商店", ""}, QStringLiteral("金額の誤り")));
    EXPECT_EQ(changed.path, QStringLiteral("2024/03/20240315_1200_東京商店_2.pdf"));
    // The journal records the numbered name, not the taken one.
    EXPECT_EQ(events().at(0).event.after->path, changed.path);
    EXPECT_TRUE(indexed().contains(changed.path));
}

TEST_F(ReceiptChangesTest, refusedOrFailedChanges_leaveTheFileWholeAndTheJournalWithoutAnEvent) {
    const archive::IndexEntry filed = entry(QStringLiteral("2024/03/20240315_1000_東京商店.pdf"));
    // The exact bytes put() wrote, used to prove the file stayed whole.
    const QByteArray bytes = QByteArray("%PDF-1.4\n% ") + filed.path.toUtf8() + "\n%%EOF\n";
    struct Row {
        const char* name;
        bool failingCopies;
        QString reason;
        filing::ReceiptNameValues values;
    };
    // Four refused inputs and one move that fails midway. For each of them, both a correction and
    // a withdrawal must throw platform::Error.
    const Row rows[] = {
        {"empty reason", false, QString(), {"20240402", "1000", "東京商店", ""}},
        {"blank reason", false, QStringLiteral("  "), {"20240402", "1000", "東京商店", ""}},
        {"no real day", false, QStringLiteral("理由"), {"20240431", "1000", "東京商店", ""}},
        {"no vendor", false, QStringLiteral("理由"), {"20240402", "1000", "", ""}},
        {"copy fails midway", true, QStringLiteral("理由"), {"20240402", "1000", "東京商店", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.failingCopies) {
            // This last row swaps in the failing file system, and context() passes it to the calls
            // that follow.
            fileSystem = std::make_shared<CopyFailingFileSystem>();
        }
        EXPECT_THROW(runAsync(correctReceipt(context(), filed, row.values, row.reason)),
                     platform::Error);
        EXPECT_THROW(
            runAsync(withdrawReceipt(context(), filed, row.failingCopies ? row.reason : QString())),
            platform::Error);
        // After each failure the file is byte for byte the same, no April folder exists, the
        // withdrawn folder is empty, no event was written and the index still lists the file.
        QFile file(saveDir.filePath(filed.path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
        EXPECT_FALSE(QDir(saveDir.filePath(QStringLiteral("2024/04"))).exists());
        EXPECT_TRUE(QDir(saveDir.filePath(QStringLiteral(".quillory/取消済み"))).isEmpty());
        EXPECT_TRUE(events().empty());
        EXPECT_TRUE(indexed().contains(filed.path));
    }
}

// Builds a journal entry whose line is set to its seq. The time is parsed as ISO 8601, and the
// person is always 山田.
journal::JournalEntry made(qint64 seq, journal::EventKind kind, const QString& at,
                           std::optional<journal::ReceiptValues> before,
                           std::optional<journal::ReceiptValues> after, const QString& reason) {
    journal::JournalEntry entry;
    entry.seq = seq;
    entry.line = int(seq);
    entry.event.kind = kind;
    entry.event.at = QDateTime::fromString(at, Qt::ISODate);
    entry.event.person = QStringLiteral("山田");
    entry.event.reason = reason;
    entry.event.before = before;
    entry.event.after = after;
    return entry;
}

journal::ReceiptValues values(const QString& path, const QString& date, qint64 amount,
                              const QString& vendor, const QString& memo = {}) {
    journal::ReceiptValues v;
    v.path = path;
    v.date = date;
    v.amount = amount;
    v.vendor = vendor;
    v.memo = memo;
    return v;
}

// A's history moves from March to April by a correction and then into the withdrawn folder. B's
// path and vendor hold a comma, quotes and a leading '='. C's vendor, Aa, shares A's letter.
class HistoryTest : public ::testing::Test {
protected:
    const journal::ReceiptValues a1 = values("2024/03/20240315_1000_A.pdf", "20240315", 1000, "A");
    const journal::ReceiptValues a2 = values("2024/04/20240402_1200_A.pdf", "20240402", 1200, "A");
    const journal::ReceiptValues a3 =
        values(".quillory/取消済み/20240402_1200_A.pdf", "20240402", 1200, "A");
    const journal::ReceiptValues b1 =
        values("2024/03/20240310_=SUM_30_B, \"x\".pdf", "20240310", 30, "=SUM(B, \"x\")", "m");
    const journal::ReceiptValues c1 = values("2024/04/20240402_70_Aa.pdf", "20240402", 70, "Aa");
    const std::vector<journal::JournalEntry> journal = {
        made(1, journal::EventKind::Filed, "2024-03-16T09:00:00+09:00", std::nullopt, a1, {}),
        made(2, journal::EventKind::Found, "2024-03-16T09:05:00+09:00", std::nullopt, b1, {}),
        made(3, journal::EventKind::Corrected, "2024-04-05T10:00:00+09:00", a1, a2, "日付の誤り"),
        made(4, journal::EventKind::Found, "2024-04-06T10:00:00+09:00", std::nullopt, c1, {}),
        made(5, journal::EventKind::Withdrawn, "2024-04-07T11:30:00+09:00", a2, a3, "重複"),
    };
};

// A file's history includes events under its earlier names: a3 and a2 both give seqs 1, 3 and 5.
TEST_F(HistoryTest, aFilesHistoryFollowsItsOldNames) {
    struct Row {
        QString path;
        std::vector<qint64> seqs;
    };
    const Row rows[] = {
        {a3.path, {1, 3, 5}},
        {a2.path, {1, 3, 5}},
        {b1.path, {2}},
        {c1.path, {4}},
        {QStringLiteral("2024/05/none.pdf"), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        std::vector<qint64> seqs;
        for (const journal::JournalEntry& entry : eventsOfFile(journal, row.path)) {
            seqs.push_back(entry.seq);
        }
        EXPECT_EQ(seqs, row.seqs);
    }
}

TEST_F(HistoryTest, folderHistory_meetsItsConditionsInDateThenVendorOrder) {
    struct Row {
        const char* name;
        HistoryConditions conditions;
        std::vector<qint64> seqs;
    };
    // Order: seq 2 (20240310), then 1 (20240315). Seqs 3 and 5 both carry after-dates of 20240402
    // with vendor A, and they sort by time ahead of 4, whose vendor is Aa.
    const Row rows[] = {
        {"all: by date, then vendor, then time", {}, {2, 1, 3, 5, 4}},
        {"corrections", {.kind = journal::EventKind::Corrected}, {3}},
        {"from April: the correction meets it after", {.from = "20240401"}, {3, 5, 4}},
        {"up to March 15: the correction meets it before", {.to = "20240315"}, {2, 1, 3}},
        {"amounts 100 to 1000", {.minAmount = 100, .maxAmount = 1000}, {1, 3}},
        {"vendor contains a (any case, full width)",
         {.vendor = QStringLiteral("ａ")},
         {1, 3, 5, 4}},
        {"vendor Aa only", {.vendor = QStringLiteral("aa")}, {4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<qint64> seqs;
        for (const journal::JournalEntry& entry : folderHistory(journal, row.conditions)) {
            seqs.push_back(entry.seq);
        }
        EXPECT_EQ(seqs, row.seqs);
    }
}

TEST_F(HistoryTest, csv_isUtf8WithByteOrderMarkCrlfAndQuotedFields) {
    const std::vector<journal::JournalEntry> ordered = folderHistory(journal, {});
    // Exports seqs 2 and 3, the first and third entries in folder-history order.
    const QByteArray csv = historyCsv({ordered[0], ordered[2]});
    // Times appear as written, without their offset, and dates get dashes. The '=' vendor gains a
    // leading apostrophe, and fields with commas or quotes are quoted with their quotes doubled. A
    // Found row leaves all five before-columns empty.
    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF") +
        QStringLiteral(
            "日時,種類,担当者,理由,取引年月日,取引金額,取引先,備考,ファイル名,"
            "訂正前の取引年月日,訂正前の取引金額,訂正前の取引先,訂正前の備考,訂正前のファイル名\r\n"
            "2024-03-16 09:05:00,発見,山田,,2024-03-10,30,\"'=SUM(B, \"\"x\"\")\",m,"
            "\"2024/03/20240310_=SUM_30_B, \"\"x\"\".pdf\",,,,,\r\n"
            "2024-04-05 10:00:00,訂正,山田,日付の誤り,2024-04-02,1200,A,,"
            "2024/04/20240402_1200_A.pdf,2024-03-15,1000,A,,2024/03/20240315_1000_A.pdf\r\n")
            .toUtf8();
    EXPECT_EQ(csv, expected);
}

}  // namespace
}  // namespace quillory::screen
