// A receipt about to be filed against what is filed: the same bytes, or the same date, amount
// and vendor with other bytes; and groups of identical filed files.
#include "archive/duplicates.h"
#include "archive/index_sync.h"
#include "filed_folder.h"
#include "platform/errors.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "qt_printers.h"

namespace quillory::archive {
namespace {

class DuplicatesTest : public ::testing::Test {
protected:
    // Writes the bytes to a file in the inbox, outside the save folder. An open failure is
    // recorded as a test failure rather than thrown, and the path is still returned.
    QString incoming(const QString& name, const QByteArray& bytes) {
        const QString path = inbox.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    test::FiledFolder folder;
    QTemporaryDir inbox;
    // Declared after `folder` and `inbox`, so the index is built once the temporary folders exist.
    IndexDatabase db{folder.indexFolder(), folder.saveFolder()};
};

TEST_F(DuplicatesTest, check_findsSameBytesAndSameKeysApart) {
    // One filed file has the same bytes as the incoming receipt. A "_2" sibling has the same date,
    // amount and vendor but other bytes. A February file carries a memo, and another file's vendor
    // extends the first one's.
    const QByteArray invoice = test::FiledFolder::pdfBytes(QStringLiteral("invoice 42"));
    folder.put(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"), invoice);
    folder.put(QStringLiteral("2024/03/20240315_1100_Amazon_2.pdf"),
               test::FiledFolder::pdfBytes(QStringLiteral("invoice 43")));
    folder.put(QStringLiteral("2024/02/20240201_文具_1100_Amazon.pdf"),
               test::FiledFolder::pdfBytes(QStringLiteral("invoice 41")));
    folder.put(QStringLiteral("2024/03/20240315_1100_Amazonia.pdf"),
               test::FiledFolder::pdfBytes(QStringLiteral("invoice 44")));
    syncListing(db);
    // A cancel flag that is never set lets the pass hash every listed file before the checks.
    const HashingCancel never{false};
    hashPending(db, never);
    const QString source = incoming(QStringLiteral("new.pdf"), invoice);

    struct Row {
        const char* name;
        ReceiptKeys keys;
        DuplicateCheck found;
    };
    // In the first row, the same-bytes file also has the same keys, yet it appears only under
    // sameContent. In the third row, the memo between date and amount does not change the keys. In
    // the fourth row, the longer vendor matches only its own file. In the last row, "1,100" is no
    // number, so no file shares the keys.
    const Row rows[] = {
        {"same bytes, and another file with the same keys",
         {QStringLiteral("20240315"), QStringLiteral("1100"), QStringLiteral("Amazon")},
         {{QStringLiteral("2024/03/20240315_1100_Amazon.pdf")},
          {QStringLiteral("2024/03/20240315_1100_Amazon_2.pdf")}}},
        {"same bytes under other keys",
         {QStringLiteral("20240316"), QStringLiteral("1100"), QStringLiteral("Amazon")},
         {{QStringLiteral("2024/03/20240315_1100_Amazon.pdf")}, {}}},
        {"keys of a file with a memo",
         {QStringLiteral("20240201"), QStringLiteral("1100"), QStringLiteral("Amazon")},
         {{QStringLiteral("2024/03/20240315_1100_Amazon.pdf")},
          {QStringLiteral("2024/02/20240201_文具_1100_Amazon.pdf")}}},
        {"the vendor is compared whole",
         {QStringLiteral("20240315"), QStringLiteral("1100"), QStringLiteral("Amazonia")},
         {{QStringLiteral("2024/03/20240315_1100_Amazon.pdf")},
          {QStringLiteral("2024/03/20240315_1100_Amazonia.pdf")}}},
        {"an amount that is no number has no same keys",
         {QStringLiteral("20240315"), QStringLiteral("1,100"), QStringLiteral("Amazon")},
         {{QStringLiteral("2024/03/20240315_1100_Amazon.pdf")}, {}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DuplicateCheck check = findDuplicates(db, source, row.keys);
        EXPECT_EQ(check.sameContent, row.found.sameContent);
        EXPECT_EQ(check.sameKeys, row.found.sameKeys);
    }

    // Bytes that no filed file has, and keys that no filed file has, give an empty check.
    const QString other = incoming(QStringLiteral("other.pdf"), QByteArrayLiteral("%PDF other"));
    EXPECT_TRUE(
        findDuplicates(db, other,
                       {QStringLiteral("20240101"), QStringLiteral("1"), QStringLiteral("X")})
            .isEmpty());
}

// The check lists and hashes the save folder itself first. The receipt's date (0311) differs from
// the file's (0310), so only the content matches.
TEST_F(DuplicatesTest, filesNotYetListedOrHashed_areListedAndHashedFirst) {
    const QByteArray invoice = test::FiledFolder::pdfBytes(QStringLiteral("invoice 7"));
    // Filed behind the index's back: neither listed nor hashed.
    folder.put(QStringLiteral("2024/03/20240310_700_Shop.pdf"), invoice);
    const QString source = incoming(QStringLiteral("scan.pdf"), invoice);
    const DuplicateCheck check = findDuplicates(
        db, source, {QStringLiteral("20240311"), QStringLiteral("700"), QStringLiteral("Shop")});
    EXPECT_EQ(check.sameContent, QStringList{QStringLiteral("2024/03/20240310_700_Shop.pdf")});
    // The hash made for the check is kept.
    EXPECT_TRUE(db.unhashed().empty());
}

TEST_F(DuplicatesTest, sourceInsideTheSaveFolder_isNotItsOwnDuplicate) {
    // The source is the filed file itself. It is not reported against itself, and no other file
    // shares its keys.
    const QString source = folder.put(QStringLiteral("2024/03/20240315_1100_Amazon.pdf"));
    syncListing(db);
    EXPECT_TRUE(findDuplicates(
                    db, source,
                    {QStringLiteral("20240315"), QStringLiteral("1100"), QStringLiteral("Amazon")})
                    .isEmpty());
}

// A source that does not exist fails even with empty keys.
TEST_F(DuplicatesTest, missingSource_fails) {
    EXPECT_THROW(findDuplicates(db, inbox.filePath(QStringLiteral("gone.pdf")), {}),
                 platform::Error);
}

// Entries with an empty hash and the single "cc" entry form no group. Within a group the paths are
// sorted, so c.pdf (month 02) comes before b.pdf (month 03) although b was given first. The size
// is the 10 given to entryFor.
TEST(DuplicateGroups, identicalHashedFilesGroupedInPathOrder) {
    const auto entry = [](const char* path, const char* hash) {
        IndexEntry made = entryFor(QString::fromLatin1(path), 10, 1);
        made.sha256 = QString::fromLatin1(hash);
        return made;
    };
    const std::vector<DuplicateGroup> groups = duplicateGroups({
        entry("2024/03/b.pdf", "bb"),
        entry("2024/01/a.pdf", "aa"),
        entry("2024/02/c.pdf", "bb"),
        entry("2024/04/d.pdf", "cc"),
        entry("2024/05/e.pdf", ""),
        entry("2024/06/f.pdf", ""),
        entry("2024/07/g.pdf", "aa"),
    });
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].sha256, QStringLiteral("aa"));
    EXPECT_EQ(groups[0].paths,
              (QStringList{QStringLiteral("2024/01/a.pdf"), QStringLiteral("2024/07/g.pdf")}));
    EXPECT_EQ(groups[1].sha256, QStringLiteral("bb"));
    EXPECT_EQ(groups[1].paths,
              (QStringList{QStringLiteral("2024/02/c.pdf"), QStringLiteral("2024/03/b.pdf")}));
    EXPECT_EQ(groups[1].size, 10);
}

}  // namespace
}  // namespace quillory::archive
