// The check of a save folder against its journal, the first journal of a folder that had none,
// and quillory-find --verify's output and exit status.
#include "journal/journal_verify.h"
#include "filing/posix_file_system.h"
#include "journal/journal_chain.h"
#include "journal/journal_start.h"
#include "journal_fixtures.h"
#include "test_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

namespace quillory::journal {
namespace {

// Receipt names are a date, an optional memo, an amount and a vendor joined by underscores, below
// a year/month folder. The first-journal test reads d's parts back as 20231224, 会議, 4400 and 四,
// and d lies in 2023 so it sorts before the rest.
const QString a = QStringLiteral("2024/03/20240301_1100_一.pdf");
const QString b = QStringLiteral("2024/03/20240302_2200_二.pdf");
const QString c = QStringLiteral("2024/04/20240403_3300_三.pdf");
const QString d = QStringLiteral("2023/12/20231224_会議_4400_四.pdf");

class JournalVerifyTest : public ::testing::Test {
protected:
    // Each receipt's bytes are "%PDF-1.4 " followed by its own path, so every file has its own
    // hash, and the tests recompute that hash with sha256Hex. The two extra files are expected
    // never to count: the first journal finds four, not six.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const QString& path : {a, b, c, d}) {
            test::writeReceipt(save(), path, "%PDF-1.4 " + path.toUtf8());
        }
        // Not receipts: the app's own folder, other folders, hidden temporary copies.
        test::writeReceipt(save(), QStringLiteral("notes/readme.txt"), "x");
        test::writeReceipt(save(), QStringLiteral("2024/03/.quillory-tmp-1"), "x");
    }
    QString save() const { return root.path(); }
    // The first option is the rehash flag. Without it, the same-size test below shows that a file
    // whose size and times still match is not read again.
    std::vector<Finding> check(bool rehash = false) { return verify(save(), fs, {rehash, {}}); }

    // The save folder is the temporary directory itself, so each test starts fresh and the folder
    // is removed at its end. verify is given the plain fs, while Journal takes the shared pointer.
    QTemporaryDir root{test::buildTempBase() + QStringLiteral("/verify-XXXXXX")};
    filing::PosixFileSystem fs;
    std::shared_ptr<filing::FileSystem> shared = std::make_shared<filing::PosixFileSystem>();
};

// The progress callback gets (done, total), and its last call must be (4, 4). Right after
// creation, verify must report nothing, and a second start must add no entry.
TEST_F(JournalVerifyTest, theFirstJournalRecordsEveryFiledFileAsFoundWithItsHash) {
    Journal journal(save(), shared);
    std::vector<std::pair<int, int>> progress;
    const StartReport report =
        openJournal(journal, {}, QStringLiteral("経理"),
                    [&](int done, int total) { progress.emplace_back(done, total); });
    EXPECT_TRUE(report.createdJournal);
    EXPECT_EQ(report.foundAtCreation, 4);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(4, 4));
    const ReadResult read = journal.read();
    ASSERT_EQ(read.entries.size(), 4u);
    const Event& first = read.entries[0].event;
    EXPECT_EQ(first.kind, EventKind::Found);
    EXPECT_EQ(first.person, QStringLiteral("経理"));
    EXPECT_EQ(first.after->path, d);  // sorted: 2023 first
    EXPECT_EQ(first.after->date, QStringLiteral("20231224"));
    EXPECT_EQ(first.after->memo, QStringLiteral("会議"));
    EXPECT_EQ(first.after->amount, 4400);
    EXPECT_EQ(first.after->vendor, QStringLiteral("四"));
    EXPECT_EQ(first.after->sha256, sha256Hex("%PDF-1.4 " + d.toUtf8()));
    EXPECT_TRUE(check().empty());
    // The next start goes on from there: nothing new.
    const StartReport again = openJournal(journal, {}, QStringLiteral("経理"));
    EXPECT_FALSE(again.createdJournal);
    EXPECT_TRUE(again.files.empty());
    EXPECT_EQ(journal.read().entries.size(), 4u);
}

// A folder with files but no journal gives exactly one NoJournal finding, rather than one Added
// finding per file.
TEST_F(JournalVerifyTest, aFolderWithoutAJournalIsSaidSoAndAnEmptyOneGetsAnEmptyJournal) {
    const std::vector<Finding> none = check();
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].kind, Finding::Kind::NoJournal);

    QTemporaryDir empty(test::buildTempBase() + QStringLiteral("/empty-XXXXXX"));
    Journal journal(empty.path(), shared);
    // A folder with no receipts still gets a journal file, with zero found, and verify then counts
    // that empty journal as agreeing.
    EXPECT_EQ(openJournal(journal, {}, QStringLiteral("p")).foundAtCreation, 0);
    EXPECT_TRUE(journal.exists());
    EXPECT_TRUE(verify(empty.path(), fs, {}).empty());
}

// knownPath is the journal entry whose values the first finding must carry. For a rename this is
// the old path (b or c), while the finding's path is the new name. An added file has no entry, so
// knownPath stays empty.
struct OutsideChange {
    const char* name;
    std::function<void(const QString& save)> change;
    std::vector<std::pair<Finding::Kind, QString>> expected;  // kind, path
    QString knownPath;  // the path of the values the finding carries ("" for none)
};

TEST_F(JournalVerifyTest, filesAddedChangedRenamedOrRemovedOutsideTheAppAreEachListed) {
    using Kind = Finding::Kind;
    const QString renamed = QStringLiteral("2024/03/20240302_2200_二 (1).pdf");
    const QString added = QStringLiteral("2024/05/20240505_5500_五.pdf");
    // The rows run in order on one folder, and the restore at the end of the loop undoes each
    // change before the next row. The edited bytes differ from the original in length, and check()
    // runs without rehash, unlike the same-size change in the later test.
    const std::vector<OutsideChange> table{
        {"nothing changed", [](const QString&) {}, {}, {}},
        {"a file's bytes changed",
         [&](const QString& s) { test::writeBytes(s + u'/' + a, "%PDF-1.4 edited by hand"); },
         {{Kind::Changed, a}},
         a},
        {"a file removed",
         [&](const QString& s) { QFile::remove(s + u'/' + b); },
         {{Kind::Removed, b}},
         b},
        {"a file renamed",
         [&](const QString& s) { QFile::rename(s + u'/' + b, s + u'/' + renamed); },
         {{Kind::Renamed, renamed}},
         b},
        {"a file moved to another month",
         [&](const QString& s) {
             // A move into another month's folder is expected as a single Renamed finding at the
             // new path, not as a Removed and an Added.
             QDir().mkpath(s + QStringLiteral("/2024/05"));
             QFile::rename(s + u'/' + c, s + QStringLiteral("/2024/05/x.pdf"));
         },
         {{Kind::Renamed, QStringLiteral("2024/05/x.pdf")}},
         c},
        {"a file added",
         [&](const QString& s) { test::writeReceipt(s, added, "%PDF-1.4 new"); },
         {{Kind::Added, added}},
         {}},
    };
    Journal journal(save(), shared);
    createFirstJournal(journal, QStringLiteral("p"));
    const QString pristine = root.path() + QStringLiteral("-copy");
    for (const OutsideChange& row : table) {
        SCOPED_TRACE(row.name);
        row.change(save());
        const std::vector<Finding> findings = check();
        std::vector<std::pair<Kind, QString>> found;
        for (const Finding& finding : findings) {
            found.emplace_back(finding.kind, finding.path);
        }
        EXPECT_EQ(found, row.expected);
        // Known values are checked only when the row names a path and something was found, so the
        // nothing-changed and added rows skip this check.
        if (!row.knownPath.isEmpty() && !findings.empty()) {
            ASSERT_TRUE(findings[0].known);
            EXPECT_EQ(findings[0].known->path, row.knownPath);
            EXPECT_FALSE(findings[0].what.isEmpty());
        }
        // Back to the journal's state for the next row.
        QDir(save() + QStringLiteral("/2024")).removeRecursively();
        QDir(save() + QStringLiteral("/2023")).removeRecursively();
        for (const QString& path : {a, b, c, d}) {
            test::writeReceipt(save(), path, "%PDF-1.4 " + path.toUtf8());
        }
    }
}

TEST_F(JournalVerifyTest, aChangeThatKeepsSizeAndTimeIsFoundOnlyWhenEveryFileIsHashedAgain) {
    Journal journal(save(), shared);
    createFirstJournal(journal, QStringLiteral("p"));
    ASSERT_TRUE(check().empty());  // remembers sizes and times
    const QString path = save() + u'/' + a;
    // stat is taken before the write. Replacing the last byte with 'Z' keeps the length, and
    // utimensat then puts back the old access and modification times, so size and times both match
    // what the first check saw.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    QByteArray bytes = test::readBytes(path).value();
    bytes[bytes.size() - 1] = 'Z';
    test::writeBytes(path, bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);

    // Without rehash the edit goes unseen. With rehash it becomes one Changed finding whose sha256
    // is the hash of the new bytes.
    EXPECT_TRUE(check(false).empty());
    const std::vector<Finding> rehashed = check(true);
    ASSERT_EQ(rehashed.size(), 1u);
    EXPECT_EQ(rehashed[0].kind, Finding::Kind::Changed);
    EXPECT_EQ(rehashed[0].path, a);
    EXPECT_EQ(rehashed[0].sha256, sha256Hex(bytes));
}

TEST_F(JournalVerifyTest, aBrokenChainIsAFindingNamingTheLine) {
    Journal journal(save(), shared);
    createFirstJournal(journal, QStringLiteral("p"));
    QList<QByteArray> lines = test::fileLines(journalPath(save()));
    lines.removeAt(1);
    test::writeLines(journalPath(save()), lines);
    const std::vector<Finding> findings = check();
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[0].kind, Finding::Kind::Chain);
    ASSERT_TRUE(findings[0].problem);
    EXPECT_EQ(findings[0].problem->line, 2);
    EXPECT_EQ(findings[0].problem->kind, JournalProblem::Kind::Removed);
}

// out keeps only non-empty standard-output lines. Standard error is not kept.
struct ToolRun {
    int exitCode = -1;
    QList<QByteArray> out;
};

// QUILLORY_FIND_TOOL is a string-literal macro holding the tool's path. The wait lasts up to 60
// seconds. Splitting on '\n' leaves an empty piece after the final newline, and that piece is
// dropped.
ToolRun runFind(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QUILLORY_FIND_TOOL), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    ToolRun run{process.exitCode(), {}};
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty()) {
            run.out.append(line);
        }
    }
    return run;
}

// The exit status carries the tool's answer: 0 with no output when all agree, 1 with one JSON
// object per line for each finding, and 2 for bad usage.
TEST_F(JournalVerifyTest, theToolSaysAllAgreeFindingsOrBadUsageByItsExitStatus) {
    Journal journal(save(), shared);
    createFirstJournal(journal, QStringLiteral("p"));

    ToolRun run = runFind({save(), QStringLiteral("--verify")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty());

    test::writeBytes(save() + u'/' + a, "%PDF-1.4 edited by hand");
    run = runFind({save(), QStringLiteral("--verify"), QStringLiteral("--rehash")});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.out.size(), 1);
    const QJsonObject finding = QJsonDocument::fromJson(run.out[0]).object();
    EXPECT_EQ(finding.value(QStringLiteral("kind")).toString(), QStringLiteral("changed"));
    EXPECT_EQ(finding.value(QStringLiteral("path")).toString(), a);
    // The known object holds the journal's values for a, so its amount is 1100, the amount in a's
    // name.
    EXPECT_EQ(
        finding.value(QStringLiteral("known")).toObject().value(QStringLiteral("amount")).toInt(),
        1100);

    // Each of these is bad usage: no folder, --rehash without --verify, --verify together with
    // --duplicates, and a folder that does not exist.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("--verify")}, QStringList{save(), QStringLiteral("--rehash")},
          QStringList{save(), QStringLiteral("--verify"), QStringLiteral("--duplicates")},
          QStringList{save() + QStringLiteral("/nowhere"), QStringLiteral("--verify")}}) {
        SCOPED_TRACE(bad.join(u' ').toStdString());
        EXPECT_EQ(runFind(bad).exitCode, 2);
    }
}

}  // namespace
}  // namespace quillory::journal
