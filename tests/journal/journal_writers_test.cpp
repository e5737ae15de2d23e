// Two writers appending to one journal at once, as two threads and as two processes: every
// event kept, in one chain, never two lines with the same predecessor.
#include "filing/posix_file_system.h"
#include "journal/journal.h"
#include "journal_fixtures.h"
#include "platform/errors.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <thread>

namespace quillory::journal {
namespace {

// The chain is whole, each path appears once, and no two lines share a predecessor.
void expectOneChain(const QString& save, int expected) {
    const ReadResult read = Journal(save, std::make_shared<filing::PosixFileSystem>()).read();
    EXPECT_TRUE(read.whole()) << (read.problems.empty() ? "" : read.problems[0].what.toStdString());
    ASSERT_EQ(int(read.entries.size()), expected);
    QSet<QString> paths;
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        EXPECT_EQ(read.entries[i].seq, qint64(i) + 1);
        paths.insert(read.entries[i].event.after->path);
    }
    EXPECT_EQ(paths.size(), expected);
    QSet<QByteArray> prevs;
    for (const QByteArray& line : test::fileLines(journalPath(save))) {
        const QByteArray prev = line.mid(line.indexOf("\"prev\":\"") + 8, 64);
        EXPECT_FALSE(prevs.contains(prev)) << "two lines with one predecessor";
        prevs.insert(prev);
    }
}

TEST(JournalWritersTest, twoThreadsAppendingAtOnceMakeOneChain) {
    QTemporaryDir root(test::buildTempBase() + QStringLiteral("/threads-XXXXXX"));
    constexpr int perWriter = 150;
    const auto writer = [&root](int first) {
        // Each its own journal object and file system, as two instances would have.
        Journal journal(root.path(), std::make_shared<filing::PosixFileSystem>());
        for (int n = first; n < first + perWriter; ++n) {
            journal.append(test::filedEvent(QStringLiteral("2024/03/%1.pdf").arg(n), n));
        }
    };
    std::thread a(writer, 0);
    std::thread b(writer, 1000);
    a.join();
    b.join();
    expectOneChain(root.path(), 2 * perWriter);
}

TEST(JournalWritersTest, twoProcessesAppendingAtOnceMakeOneChain) {
    QTemporaryDir root(test::buildTempBase() + QStringLiteral("/processes-XXXXXX"));
    constexpr int perWriter = 150;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b")}) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(QUILLORY_JOURNAL_APPEND_HELPER),
                       {root.path(), name, QString::number(perWriter)});
        writers.push_back(std::move(process));
    }
    for (const auto& process : writers) {
        ASSERT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    expectOneChain(root.path(), 2 * perWriter);
}

TEST(JournalWritersTest, aWriterThatCantHaveTheLockInTimeFailsAndWritesNothing) {
    QTemporaryDir root(test::buildTempBase() + QStringLiteral("/locked-XXXXXX"));
    auto fs = std::make_shared<filing::PosixFileSystem>();
    Journal journal(root.path(), fs);
    journal.append(test::filedEvent(QStringLiteral("2024/03/1.pdf"), 1));
    // Another instance holds the lock (flock locks of two descriptors exclude each other).
    filing::PosixFileSystem other;
    const auto held = other.tryLock(journalLockPath(root.path()));
    ASSERT_NE(held, nullptr);
    journal.lockTimeout = std::chrono::milliseconds(50);
    EXPECT_THROW(journal.append(test::filedEvent(QStringLiteral("2024/03/2.pdf"), 2)),
                 platform::Error);
    EXPECT_EQ(journal.read().entries.size(), 1u);
}

}  // namespace
}  // namespace quillory::journal
