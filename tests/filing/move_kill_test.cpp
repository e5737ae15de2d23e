// A kill at every step of a filing and of an undo (the file system stops at step N and refuses
// everything after), then the next start's recovery: every receipt whole in exactly one place,
// nothing truncated under a receipt's name, and no temporary copy, record or empty folder left.
#include "fake_platform.h"
#include "faulty_file_system.h"
#include "filing/filing_service.h"
#include "filing/posix_file_system.h"
#include "log_capture.h"
#include "run_async.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <iostream>

namespace quillory::filing {
namespace {

using test::readBytes;
using test::runAsync;

struct Scenario {
    const char* name;
    bool acrossFileSystems;
    bool undo;
};

// What one kill point came to after the next start.
struct KillOutcome {
    bool killed = false;
    QString step;    // the operation that was cut
    QString place;   // where the receipt is: "source" or "filed"
    QString report;  // what the start told the user, "" for nothing
};

QByteArray receiptBytes() {
    QByteArray bytes;
    for (int i = 0; i < 300 * 1024 + 11; ++i) {
        bytes.append(static_cast<char>((i * 37 + 5) % 251));
    }
    return bytes;
}

class MoveKillTest : public ::testing::Test {
protected:
    // Files (and for an undo, files and then takes back) one receipt with the kill at `step`,
    // then starts again and checks every file.
    KillOutcome run(const Scenario& scenario, int step, bool midway) {
        KillOutcome outcome;
        QTemporaryDir root(test::buildTempBase() + QStringLiteral("/kill-XXXXXX"));
        EXPECT_TRUE(root.isValid());
        const QString save = root.path() + QStringLiteral("/save");
        const QString inbox = root.path() + QStringLiteral("/inbox");
        EXPECT_TRUE(QDir().mkpath(save));
        EXPECT_TRUE(QDir().mkpath(inbox));
        const QString source = inbox + QStringLiteral("/receipt.pdf");
        const QString filedPath = save + QStringLiteral("/2024/03/20240315_1200_店.pdf");
        test::writeBytes(source, bytes);

        auto fs = std::make_shared<test::FaultyFileSystem>();
        if (scenario.acrossFileSystems) {
            fs->otherDevice = inbox;
        }
        test::FakePlatform fakes;
        const FilingService service(fakes.platform, fs);
        const SaveFolder folder{save, QString()};
        const ReceiptToFile receipt{source, QStringLiteral("20240315_1200_店.pdf"),
                                    QStringLiteral("20240315")};
        test::LogCapture log;
        std::optional<FiledReceipt> filed;
        if (scenario.undo) {
            filed = runAsync(service.fileReceipt(receipt, folder));
        }
        fs->killAtStep = static_cast<int>(fs->steps().size()) + step;
        fs->killMidway = midway;
        try {
            if (scenario.undo) {
                runAsync(service.unfileReceipt(*filed, folder));
            } else {
                runAsync(service.fileReceipt(receipt, folder));
            }
        } catch (const test::Killed&) {
            outcome.killed = true;
            outcome.step = QString(fs->steps().constLast()).replace(root.path(), QString());
        }
        if (!outcome.killed) {
            return outcome;
        }

        // The next start, with the real file system.
        test::FakePlatform restarted;
        const FilingService next(restarted.platform, std::make_shared<PosixFileSystem>());
        const std::vector<RecoveredMove> recovered = runAsync(next.recoverMoves(folder));
        log.take();
        EXPECT_LE(recovered.size(), 1u);
        if (!recovered.empty()) {
            outcome.report = recoveredMoveText(recovered.front()).replace(root.path(), QString());
            EXPECT_NE(recovered.front().outcome, RecoveredMove::Outcome::Unresolved);
        }

        // Every file below the root: the receipt, whole, in exactly one place, and nothing else.
        QStringList files;
        for (const QString& name : test::entriesBelow(root.path())) {
            const QFileInfo info(root.path() + u'/' + name);
            if (!info.isDir() || info.isSymLink()) {
                files << info.filePath();
            }
        }
        EXPECT_EQ(files.size(), 1) << files.join(u'\n').toStdString();
        const QString at = files.value(0);
        EXPECT_TRUE(at == source || at == filedPath) << at.toStdString();
        EXPECT_EQ(readBytes(at), bytes) << "a truncated receipt at " << at.toStdString();
        outcome.place = at == source ? QStringLiteral("source") : QStringLiteral("filed");
        if (at == source) {
            // The year and month folders the filing made are gone again.
            EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/2024")));
        }
        if (!recovered.empty()) {
            const RecoveredMove& move = recovered.front();
            const QString expectedAt =
                move.outcome == RecoveredMove::Outcome::Finished ? move.target : move.source;
            EXPECT_EQ(expectedAt, at);
        }
        return outcome;
    }

    const QByteArray bytes = receiptBytes();

    // Kills at every step in turn, and halfway where a step can be cut (a copy half written,
    // a rename that made its link, a record half written); prints the outcomes as a table.
    void killAtEveryStep(const Scenario& scenario) {
        std::vector<KillOutcome> table;
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            const KillOutcome before = run(scenario, step, false);
            if (!before.killed) {
                break;
            }
            table.push_back(before);
            if (before.step.startsWith(QStringLiteral("copy ")) ||
                before.step.startsWith(QStringLiteral("rename ")) ||
                before.step.startsWith(QStringLiteral("write "))) {
                KillOutcome halfway = run(scenario, step, true);
                EXPECT_TRUE(halfway.killed);
                halfway.step += QStringLiteral(" (halfway)");
                table.push_back(halfway);
            }
            ASSERT_LT(step, 60) << "the move never ends";
        }
        EXPECT_GE(table.size(), 8u);
        std::cout << scenario.name << ": kill point → after the next start\n";
        for (const KillOutcome& row : table) {
            std::cout << "  " << row.step.toStdString() << " → " << row.place.toStdString() << " | "
                      << (row.report.isEmpty() ? std::string("(nothing to report)")
                                               : row.report.toStdString())
                      << '\n';
        }
    }
};

TEST_F(MoveKillTest, filingAcrossFileSystems_nextStartLeavesTheReceiptWholeInOnePlace) {
    killAtEveryStep({"filing across file systems", true, false});
}

TEST_F(MoveKillTest, filingOnOneFileSystem_nextStartLeavesTheReceiptWholeInOnePlace) {
    killAtEveryStep({"filing on one file system", false, false});
}

TEST_F(MoveKillTest, undoAcrossFileSystems_nextStartLeavesTheReceiptWholeInOnePlace) {
    killAtEveryStep({"undo across file systems", true, true});
}

TEST_F(MoveKillTest, undoOnOneFileSystem_nextStartLeavesTheReceiptWholeInOnePlace) {
    killAtEveryStep({"undo on one file system", false, true});
}

}  // namespace
}  // namespace quillory::filing
