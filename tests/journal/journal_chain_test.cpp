// The journal's lines and their chain: events read back as written, and every kind of change
// to the file (a line changed, removed, reordered or put in, a torn end) found and named by
// its line.
#include "journal/journal_chain.h"
#include "faulty_file_system.h"
#include "filing/posix_file_system.h"
#include "journal/journal.h"
#include "journal_fixtures.h"
#include "platform/errors.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

namespace quillory::journal {
namespace {

using Lines = QList<QByteArray>;

class JournalChainTest : public ::testing::Test {
protected:
    // Each test starts from a journal of six filed events, seq 1 to 6, one per line.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (int n = 1; n <= 6; ++n) {
            journal.append(test::filedEvent(QStringLiteral("2024/03/%1.pdf").arg(n), n));
        }
    }

    // Made under the build's temporary base and removed when the fixture is destroyed.
    QTemporaryDir root{test::buildTempBase() + QStringLiteral("/chain-XXXXXX")};
    std::shared_ptr<filing::FileSystem> fs = std::make_shared<filing::PosixFileSystem>();
    // Declared after root and fs. Members are set up in the order they are declared, so the
    // journal gets a valid folder and file system.
    Journal journal{root.path(), fs};
    // The journal file inside the save folder. The tests edit it directly to damage it.
    QString path() const { return journalPath(root.path()); }
};

TEST_F(JournalChainTest, eventsReadBackAsWrittenWithAWholeChain) {
    const ReadResult read = journal.read();
    EXPECT_TRUE(read.exists);
    EXPECT_TRUE(read.whole());
    ASSERT_EQ(read.entries.size(), 6u);
    for (int n = 1; n <= 6; ++n) {
        const JournalEntry& entry = read.entries[std::size_t(n - 1)];
        EXPECT_EQ(entry.seq, n);
        // With no damage, the seq number and the line number agree.
        EXPECT_EQ(entry.line, n);
        EXPECT_EQ(entry.event, test::filedEvent(QStringLiteral("2024/03/%1.pdf").arg(n), n));
    }
    // Each line holds the hash of the one before it, the first one 64 zeros.
    const Lines lines = test::fileLines(path());
    EXPECT_TRUE(lines[0].startsWith("{\"seq\":1,\"prev\":\"" + firstPrev().toLatin1() + "\""));
    EXPECT_TRUE(lines[3].startsWith("{\"seq\":4,\"prev\":\"" + sha256Hex(lines[2]).toLatin1() +
                                    "\",\"kind\":\"filed\""));
}

TEST_F(JournalChainTest, eachReasonAndBothValuesOfACorrectionAreKept) {
    Event corrected = test::filedEvent(QStringLiteral("2024/04/x.pdf"), 9);
    corrected.kind = EventKind::Corrected;
    corrected.reason = QStringLiteral("金額の入力誤り");
    // "before" takes n = 8's values and "after" keeps n = 9's, so the two values in the correction
    // differ.
    corrected.before = test::filedEvent(QStringLiteral("2024/03/x.pdf"), 8).after;
    // The source path and the intake time are emptied, to check that absent optional fields also
    // read back equal.
    corrected.sourcePath.clear();
    corrected.takenInAt = {};
    journal.append(corrected);
    const ReadResult read = journal.read();
    ASSERT_EQ(read.entries.size(), 7u);
    EXPECT_EQ(read.entries.back().event, corrected);
    EXPECT_TRUE(read.whole());
}

struct Tampering {
    const char* name;
    std::function<void(Lines&)> change;
    // Each expected problem is a kind and a 1-based journal line. An empty list means the journal
    // is whole.
    std::vector<std::pair<JournalProblem::Kind, int>> expected;  // kind, line
};

TEST_F(JournalChainTest, aChangedRemovedReorderedOrInsertedLineIsFoundAndNamed) {
    using Kind = JournalProblem::Kind;
    const auto replaceIn = [](QByteArray line, const char* from, const char* to) {
        return line.replace(from, to);
    };
    const std::vector<Tampering> table{
        {"amount of line 3 changed",
         [&](Lines& l) { l[2] = replaceIn(l[2], "\"amount\":1003", "\"amount\":1903"); },
         {{Kind::Changed, 3}}},
        {"vendor of the first line changed",
         [&](Lines& l) { l[0] = replaceIn(l[0], "店1", "店X"); },
         {{Kind::Changed, 1}}},
        {"line 3 removed", [](Lines& l) { l.removeAt(2); }, {{Kind::Removed, 3}}},
        {"lines 2 and 3 removed", [](Lines& l) { l.remove(1, 2); }, {{Kind::Removed, 2}}},
        {"first line removed", [](Lines& l) { l.removeFirst(); }, {{Kind::Removed, 1}}},
        {"lines 3 and 4 swapped",
         [](Lines& l) { l.swapItemsAt(2, 3); },
         {{Kind::Reordered, 3}, {Kind::Reordered, 4}}},
        {"line 5 moved to the front",
         [](Lines& l) { l.prepend(l.takeAt(4)); },
         {{Kind::Reordered, 1}, {Kind::Reordered, 6}}},
        {"a foreign line put in after line 2",
         [](Lines& l) {
             // A line with seq 3 whose prev is the hash of "nothing", so it links to no line in
             // the file.
             l.insert(2, eventLine(test::filedEvent(QStringLiteral("2024/03/fake.pdf"), 40), 3,
                                   sha256Hex(QByteArray("nothing"))));
         },
         {{Kind::Inserted, 3}}},
        {"a line put in after line 2 that links to it",
         [](Lines& l) {
             l.insert(2, eventLine(test::filedEvent(QStringLiteral("2024/03/fake.pdf"), 40), 3,
                                   sha256Hex(l[1])));
         },
         {{Kind::Inserted, 3}}},
        {"a copy of line 2 put in after it",
         [](Lines& l) { l.insert(2, l[1]); },
         {{Kind::Inserted, 3}}},
        {"a line that is no event put in",
         [](Lines& l) { l.insert(4, "hello"); },
         {{Kind::Unreadable, 5}}},
        {"nothing changed", [](Lines&) {}, {}},
    };
    const Lines original = test::fileLines(path());
    for (const Tampering& row : table) {
        SCOPED_TRACE(row.name);
        Lines lines = original;
        row.change(lines);
        // Each row rewrites the file from the original six lines, so the rows never build on one
        // another.
        test::writeLines(path(), lines);
        const ReadResult read = journal.read();
        std::vector<std::pair<Kind, int>> found;
        for (const JournalProblem& problem : read.problems) {
            found.emplace_back(problem.kind, problem.line);
            // Every problem's message names its line in the form "N 行目".
            EXPECT_TRUE(problem.what.contains(QStringLiteral("%1 行目").arg(problem.line)))
                << problem.what.toStdString();
        }
        EXPECT_EQ(found, row.expected);
    }
}

TEST_F(JournalChainTest, aTornLastLineIsReportedKeptAndRecordedByTheNextAppend) {
    const QByteArray whole = test::readBytes(path()).value();
    const QByteArray next = eventLine(test::filedEvent(QStringLiteral("2024/03/7.pdf"), 7), 7,
                                      sha256Hex(test::fileLines(path()).back()));
    // Half of that line with no newline: a torn end of the file.
    const QByteArray torn = next.left(next.size() / 2);
    test::writeBytes(path(), whole + torn);

    ReadResult read = journal.read();
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].kind, JournalProblem::Kind::TornLastLine);
    EXPECT_EQ(read.problems[0].line, 7);
    // The torn line is not counted as an entry.
    EXPECT_EQ(read.entries.size(), 6u);

    // The next event chains to the last whole line; the torn bytes stay, their hash recorded.
    journal.append(test::filedEvent(QStringLiteral("2024/03/8.pdf"), 8));
    const QByteArray after = test::readBytes(path()).value();
    // The torn bytes are kept and closed with a newline before the new line is written.
    EXPECT_TRUE(after.startsWith(whole + torn + '\n'));
    read = journal.read();
    EXPECT_TRUE(read.whole());
    ASSERT_EQ(read.recordedTornLines.size(), 1u);
    EXPECT_EQ(read.recordedTornLines[0].line, 7);
    EXPECT_EQ(read.recordedTornLines[0].sha256, sha256Hex(torn));
    ASSERT_EQ(read.entries.size(), 7u);
    EXPECT_EQ(read.entries.back().seq, 7);
    EXPECT_EQ(read.entries.back().line, 8);
    EXPECT_EQ(read.entries.back().event.after->path, QStringLiteral("2024/03/8.pdf"));

    // Torn bytes changed afterwards no longer match what was recorded.
    QByteArray changed = after;
    changed[whole.size() + 3] = 'Z';
    test::writeBytes(path(), changed);
    read = journal.read();
    ASSERT_FALSE(read.problems.empty());
    EXPECT_EQ(read.problems[0].kind, JournalProblem::Kind::Unreadable);
    EXPECT_EQ(read.problems[0].line, 7);
}

TEST_F(JournalChainTest, aLastLineWithoutItsNewlineIsReportedAndTheNextLineStartsOnItsOwn) {
    QByteArray bytes = test::readBytes(path()).value();
    bytes.chop(1);
    test::writeBytes(path(), bytes);
    ReadResult read = journal.read();
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].kind, JournalProblem::Kind::TornLastLine);
    EXPECT_EQ(read.problems[0].line, 6);
    EXPECT_EQ(read.entries.size(), 6u);

    journal.append(test::filedEvent(QStringLiteral("2024/03/7.pdf"), 7));
    read = journal.read();
    EXPECT_TRUE(read.whole());
    // The appended line starts on a line of its own, giving seven entries and a whole journal.
    EXPECT_EQ(read.entries.size(), 7u);
}

TEST_F(JournalChainTest, anAppendKilledHalfwayLeavesATornLineThatTheNextAppendRecords) {
    // The kill falls on the append itself, after the lock: half the line is written.
    for (int step = 1;; ++step) {
        // Each try uses a fresh faulty file system that kills at step `step`, partway through that
        // step's write.
        auto faulty = std::make_shared<test::FaultyFileSystem>();
        Journal killed(root.path(), faulty);
        faulty->killAtStep = step;
        faulty->killMidway = true;
        ASSERT_THROW(killed.append(test::filedEvent(QStringLiteral("2024/03/7.pdf"), 7)),
                     test::Killed);
        // Stop once the killed step was the append itself. Any earlier step only moves the search
        // on to the next step.
        if (faulty->steps().constLast().startsWith(QStringLiteral("append "))) {
            break;
        }
        // A bound so the search cannot loop forever.
        ASSERT_LT(step, 10);
    }
    // The fixture's journal, on the real file system, reads what the killed append left behind.
    ReadResult read = journal.read();
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].kind, JournalProblem::Kind::TornLastLine);

    journal.append(test::filedEvent(QStringLiteral("2024/03/8.pdf"), 8));
    read = journal.read();
    EXPECT_TRUE(read.whole());
    // The next append records the half-written line, just as with a hand-torn end.
    EXPECT_EQ(read.recordedTornLines.size(), 1u);
}

TEST(JournalReadTest, aFolderWithoutAJournalReadsAsNoneAndTheFirstAppendMakesIt) {
    QTemporaryDir root(test::buildTempBase() + QStringLiteral("/none-XXXXXX"));
    Journal journal(root.path(), std::make_shared<filing::PosixFileSystem>());
    // Before any append there is no journal file, and reading one gives no entries.
    EXPECT_FALSE(journal.exists());
    const ReadResult none = journal.read();
    EXPECT_FALSE(none.exists);
    EXPECT_TRUE(none.entries.empty());
    journal.append(test::filedEvent(QStringLiteral("2024/03/1.pdf"), 1));
    EXPECT_TRUE(journal.exists());
    EXPECT_EQ(journal.read().entries.size(), 1u);
}

TEST(JournalReadTest, anAppendToAMissingSaveFolderFailsWithoutMakingIt) {
    QTemporaryDir root(test::buildTempBase() + QStringLiteral("/gone-XXXXXX"));
    const QString save = root.path() + QStringLiteral("/save");
    Journal journal(save, std::make_shared<filing::PosixFileSystem>());
    // Throws platform::Error and does not create the missing save folder.
    EXPECT_THROW(journal.append(test::filedEvent(QStringLiteral("2024/03/1.pdf"), 1)),
                 platform::Error);
    EXPECT_FALSE(QFileInfo::exists(save));
}

}  // namespace
}  // namespace quillory::journal
