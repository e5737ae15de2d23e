// Free names in a folder: the wanted name, or the lowest free numbered variant.
#include "filing/unique_path.h"
#include "faulty_file_system.h"
#include "filing/file_errors.h"
#include "filing/posix_file_system.h"
#include "platform/errors.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quillory::filing {
namespace {

using test::FaultyFileSystem;
using test::writeBytes;

// Each test gets a fresh temporary folder under the build tree and a real POSIX file system to
// search it with.
class UniquePathTest : public ::testing::Test {
protected:
    QTemporaryDir dir{test::buildTempBase() + QStringLiteral("/unique-XXXXXX")};
    PosixFileSystem fs;

    // Full path of a name inside this test's own folder.
    QString at(const QString& name) const { return dir.path() + u'/' + name; }
};

TEST_F(UniquePathTest, occupiedNames_lowestFreeNumberBeforeTheExtension) {
    struct Row {
        const char* name;
        QStringList files;    // files present before the search
        QStringList folders;  // folders present before the search
        QString wanted;
        QString expected;
    };
    // Worked rows: with receipt.pdf and receipt_2.pdf taken, the answer is receipt_3.pdf. With
    // receipt.pdf and receipt_3.pdf taken, the answer is receipt_2.pdf, because the search counts
    // up from 2 and stops at the first free number. Only the exact wanted name counts as taken, so
    // other extensions or numbered files alone leave it free.
    const Row rows[] = {
        {"free name comes back unchanged", {}, {}, "receipt.pdf", "receipt.pdf"},
        {"numbered files alone leave the plain name free",
         {"receipt_2.pdf", "receipt_3.pdf"},
         {},
         "receipt.pdf",
         "receipt.pdf"},
        {"same stem with other extensions does not count",
         {"receipt.txt", "receipt", "receipt.pdf.bak"},
         {},
         "receipt.pdf",
         "receipt.pdf"},
        {"taken once", {"receipt.pdf"}, {}, "receipt.pdf", "receipt_2.pdf"},
        {"taken twice", {"receipt.pdf", "receipt_2.pdf"}, {}, "receipt.pdf", "receipt_3.pdf"},
        {"a gap is filled first",
         {"receipt.pdf", "receipt_3.pdf"},
         {},
         "receipt.pdf",
         "receipt_2.pdf"},
        {"a numbered name gets a number of its own",
         {"receipt_2.pdf"},
         {},
         "receipt_2.pdf",
         "receipt_2_2.pdf"},
        {"a folder occupies the name", {}, {"receipt.pdf"}, "receipt.pdf", "receipt_2.pdf"},
        {"the number goes before the last dot", {"a.b.pdf"}, {}, "a.b.pdf", "a.b_2.pdf"},
        {"japanese names",
         {"20240315_1200_セブン.pdf", "20240315_1200_セブン_2.pdf"},
         {},
         "20240315_1200_セブン.pdf",
         "20240315_1200_セブン_3.pdf"},
        {"no extension: the number goes at the end", {"notes"}, {}, "notes", "notes_2"},
        {"a dot in the folder name is no extension",
         {"v1.2/notes"},
         {"v1.2"},
         "v1.2/notes",
         "v1.2/notes_2"},
        {"a name that is only an extension", {".pdf"}, {}, ".pdf", "_2.pdf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A scratch folder per row keeps one row's files from occupying names in another row.
        QTemporaryDir scratch{test::buildTempBase() + QStringLiteral("/unique-XXXXXX")};
        ASSERT_TRUE(scratch.isValid());
        const QString base = scratch.path() + u'/';
        // Folders are made before files, so a row such as v1.2/notes can place its file inside its
        // folder.
        for (const QString& folder : row.folders) {
            ASSERT_TRUE(QDir().mkpath(base + folder));
        }
        for (const QString& file : row.files) {
            writeBytes(base + file, "x");
        }
        EXPECT_EQ(getUniqueFilePath(base + row.wanted, fs), base + row.expected);
    }
}

// A symlink whose target is missing still holds its name, so the existence check must look at the
// link itself and not at its target.
TEST_F(UniquePathTest, danglingLink_occupiesTheName) {
    ASSERT_TRUE(QFile::link(at(QStringLiteral("gone.pdf")), at(QStringLiteral("receipt.pdf"))));
    EXPECT_EQ(getUniqueFilePath(at(QStringLiteral("receipt.pdf")), fs),
              at(QStringLiteral("receipt_2.pdf")));
}

// The wanted name plus receipt_2 through receipt_100 exist, 100 names in all. The search must
// check each of them once and in order, then raise the limit error without ever checking
// receipt_101.
TEST_F(UniquePathTest, allHundredNamesTaken_failsWithTheLimitAndNeverTries101) {
    writeBytes(at(QStringLiteral("receipt.pdf")), "0");
    QStringList expectedChecks{at(QStringLiteral("receipt.pdf"))};
    for (int n = 2; n <= 100; ++n) {
        const QString name = at(QStringLiteral("receipt_%1.pdf").arg(n));
        writeBytes(name, "n");
        expectedChecks.append(name);
    }
    // The recording file system collects every path whose existence is asked, in order, in
    // existenceChecks.
    FaultyFileSystem recording;
    try {
        getUniqueFilePath(at(QStringLiteral("receipt.pdf")), recording);
        FAIL() << "expected the limit error";
    } catch (const platform::FileSystemError& error) {
        FAIL() << "a file-system error instead of the limit: " << error.what();
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("100個以上の同名ファイルが既に存在します"));
    }
    EXPECT_EQ(recording.existenceChecks, expectedChecks);
    EXPECT_FALSE(recording.existenceChecks.contains(at(QStringLiteral("receipt_101.pdf"))));
}

// With 2 to 99 taken, 100 is the last number tried and is still handed out.
TEST_F(UniquePathTest, ninetyNineNumbersTaken_hundredIsStillUsed) {
    writeBytes(at(QStringLiteral("receipt.pdf")), "0");
    for (int n = 2; n <= 99; ++n) {
        writeBytes(at(QStringLiteral("receipt_%1.pdf").arg(n)), "n");
    }
    EXPECT_EQ(getUniqueFilePath(at(QStringLiteral("receipt.pdf")), fs),
              at(QStringLiteral("receipt_100.pdf")));
}

// A check that cannot be answered ends the search at once with that check's FileOperationError.
// existenceChecks shows that no later name was tried.
TEST_F(UniquePathTest, unanswerableCheck_failsAtOnceWithThatError) {
    struct Row {
        const char* name;
        QString failing;       // the path whose check can't be answered
        QStringList expected;  // every check made, in order
    };
    writeBytes(at(QStringLiteral("receipt.pdf")), "x");
    const Row rows[] = {
        {"check of the wanted name",
         at(QStringLiteral("receipt.pdf")),
         {at(QStringLiteral("receipt.pdf"))}},
        {"check of the first numbered name",
         at(QStringLiteral("receipt_2.pdf")),
         {at(QStringLiteral("receipt.pdf")), at(QStringLiteral("receipt_2.pdf"))}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FaultyFileSystem faulty;
        // Only this path's check fails. The message and where() must name it and carry the EIO
        // text.
        faulty.failingExistenceCheck = row.failing;
        try {
            getUniqueFilePath(at(QStringLiteral("receipt.pdf")), faulty);
            ADD_FAILURE() << "expected the check's error";
        } catch (const FileOperationError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("ファイルの有無を確かめられません: ") +
                                           row.failing + QStringLiteral(" (") +
                                           QString::fromLocal8Bit(std::strerror(EIO)) + u')');
            EXPECT_EQ(error.where(), row.failing);
        }
        EXPECT_EQ(faulty.existenceChecks, row.expected);
    }
}

TEST_F(UniquePathTest, numberedNameTooLongForTheSystem_realCheckErrorNamesThePath) {
    // The longest name the file system takes exists; its numbered variant is too long, so the
    // system can't answer whether it exists.
    const QString longest = QString(251, u'r') + QStringLiteral(".pdf");
    // The name is 251 letters plus .pdf, 255 characters in all. Its numbered variant is 251
    // letters plus _2.pdf, 257 characters, which makes the real check fail with ENAMETOOLONG
    // rather than report the name free.
    writeBytes(at(longest), "x");
    const QString numbered = at(QString(251, u'r') + QStringLiteral("_2.pdf"));
    try {
        getUniqueFilePath(at(longest), fs);
        FAIL() << "expected the check's error";
    } catch (const FileOperationError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("ファイルの有無を確かめられません: ") + numbered +
                                       QStringLiteral(" (") +
                                       QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)) + u')');
        EXPECT_EQ(error.where(), numbered);
    }
}

}  // namespace
}  // namespace quillory::filing
