// Files many receipts under colliding names while rename, copy and delete fail at random and
// other files take names at the last moment, and checks that every receipt ends up whole
// somewhere, nothing that was there is replaced and no temporary copy is left.
#include "fake_platform.h"
#include "faulty_file_system.h"
#include "filing/month_folder.h"
#include "filing/safe_move.h"
#include "filing/unique_path.h"
#include "log_capture.h"
#include "platform/errors.h"
#include "run_async.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <iostream>
#include <random>

namespace quillory::filing {
namespace {

using namespace std::chrono_literals;
using test::CopyFault;
using test::readBytes;
using test::writeBytes;

// The result each move is predicted to have under its drawn faults.
enum class Outcome { MovedByRename, MovedByCopy, LeftAtSource, LeftAtBoth };

// One receipt's source, its bytes and its predicted and actual result. target is set when the move
// returned, or when it threw SourceNotRemovedError. moveCompleted is true only when safelyMoveFile
// returned.
struct Receipt {
    QString source;
    QString target;  // empty when no name was found
    QByteArray bytes;
    Outcome expected = Outcome::LeftAtSource;
    bool moveCompleted = false;
};

// The faults drawn for one move. An empty renameErrno means the rename succeeds.
struct Plan {
    std::optional<int> renameErrno;
    CopyFault copyFault = CopyFault::None;
    int deleteFailures = 0;
    bool intruder = false;    // a file takes the chosen name just before the move's rename
    bool checkFails = false;  // the name search's first check can't be answered
};

// Each plan takes five numbers from the generator in a fixed order, so one seed always reproduces
// the same run.
Plan drawPlan(std::mt19937& random) {
    const auto percent = [&random] { return static_cast<int>(random() % 100); };
    Plan plan;
    // Rename succeeds for 0–49. EXDEV is drawn for 50–69, EPERM for 70–84 and EACCES for 85–99.
    const int rename = percent();
    if (rename >= 85) {
        plan.renameErrno = EACCES;
    } else if (rename >= 70) {
        plan.renameErrno = EPERM;
    } else if (rename >= 50) {
        plan.renameErrno = EXDEV;
    }
    // The copy is faultless for 0–54. The remaining 45 are split among the six kinds of copy
    // fault.
    const int copy = percent();
    plan.copyFault = copy < 55   ? CopyFault::None
                     : copy < 63 ? CopyFault::FailsBeforeWriting
                     : copy < 73 ? CopyFault::FailsHalfway
                     : copy < 81 ? CopyFault::DropsSecondHalf
                     : copy < 89 ? CopyFault::ReportsSuccessShort
                     : copy < 95 ? CopyFault::ReportsSuccessNothing
                                 : CopyFault::ThrowsOther;
    const int remove = percent();
    // Below 65 there are no delete failures. From 65 to 89 there are 1 to 4, for example 70 gives
    // 1 + 70 % 4 = 3. From 90 there are 5 to 7, for example 97 gives 5 + 97 % 3 = 6.
    plan.deleteFailures = remove < 65 ? 0 : remove < 90 ? 1 + remove % 4 : 5 + remove % 3;
    plan.intruder = percent() < 3;
    plan.checkFails = percent() < 2;
    if (plan.intruder && plan.copyFault == CopyFault::ReportsSuccessNothing) {
        // A copier that claims a file it never made, while someone else makes one: the move
        // can't tell that file from its own copy. Outside what a copier may do.
        plan.copyFault = CopyFault::None;
    }
    return plan;
}

// The order of checks matters. A failed name check stops everything. A working rename ignores copy
// faults. Any copy fault, even one that reports success, leaves the receipt at its source. Five or
// more delete failures leave it at both places. An intruder does not change the outcome. For
// example, EXDEV with no copy fault and 6 delete failures gives LeftAtBoth.
Outcome predict(const Plan& plan) {
    if (plan.checkFails) {
        return Outcome::LeftAtSource;
    }
    if (!plan.renameErrno) {
        return Outcome::MovedByRename;
    }
    if (plan.copyFault != CopyFault::None) {
        return Outcome::LeftAtSource;
    }
    return plan.deleteFailures >= 5 ? Outcome::LeftAtBoth : Outcome::MovedByCopy;
}

// 500 receipts share 50 names. Each receipt is moved by safelyMoveFile under its own drawn faults.
// The test then checks every file in both folders against the predicted outcomes.
TEST(FilingStressTest, fiveHundredReceiptsUnderCollidingNames_noneLostNoneOverwritten) {
    constexpr int kNames = 50;
    constexpr int kReceipts = 500;
    QTemporaryDir root(test::buildTempBase() + QStringLiteral("/stress-XXXXXX"));
    ASSERT_TRUE(root.isValid());
    test::FaultyFileSystem fs;
    test::FakeClock clock;
    // QUILLORY_STRESS_SEED picks another run; the seed is printed with the counts.
    bool seedGiven = false;
    // Without the environment variable the fixed seed is used, so failures can be replayed with
    // the printed seed.
    const int seedValue = qEnvironmentVariableIntValue("QUILLORY_STRESS_SEED", &seedGiven);
    const std::uint32_t seed = seedGiven ? static_cast<std::uint32_t>(seedValue) : 20240315U;
    std::mt19937 random(seed);

    const QString inbox = root.path() + QStringLiteral("/in");
    // The month folder is the one monthFolderFor gives for the date "20240315" under root/save.
    const QString month =
        monthFolderFor(root.path() + QStringLiteral("/save"), QStringLiteral("20240315")).path;
    ASSERT_TRUE(QDir().mkpath(inbox));
    ASSERT_TRUE(QDir().mkpath(month));
    const QString records = moveRecordFolder(root.path() + QStringLiteral("/save"));
    // For example, k = 7 gives "20240315_1007_店7.pdf". Each name is asked for ten times across the
    // run.
    const auto nameOf = [](int k) {
        return QStringLiteral("20240315_%1_店%2.pdf").arg(1000 + k).arg(k);
    };

    // Files already in the month folder, and those that appear during the run: none may change.
    QMap<QString, QByteArray> untouchable;
    // chopped(4) drops ".pdf". Every fifth name's plain form is taken, every seventh its "_3"
    // form, and every eleventh its "_2" form. k = 0 has all three taken.
    for (int k = 0; k < kNames; ++k) {
        const QString stem = month + u'/' + nameOf(k).chopped(4);
        if (k % 5 == 0) {
            untouchable[stem + QStringLiteral(".pdf")] = "older " + stem.toUtf8();
        }
        if (k % 7 == 0) {
            untouchable[stem + QStringLiteral("_3.pdf")] = "older 3 " + stem.toUtf8();
        }
        if (k % 11 == 0) {
            untouchable[stem + QStringLiteral("_2.pdf")] = "older 2 " + stem.toUtf8();
        }
    }
    for (auto it = untouchable.cbegin(); it != untouchable.cend(); ++it) {
        writeBytes(it.key(), it.value());
    }

    std::vector<Receipt> receipts(kReceipts);
    for (int i = 0; i < kReceipts; ++i) {
        Receipt& receipt = receipts[static_cast<size_t>(i)];
        receipt.source = inbox + QStringLiteral("/scan-%1.pdf").arg(i, 3, 10, QChar(u'0'));
        // Every fiftieth receipt is 400 KiB and the rest are 1 to 49152 bytes. The "receipt i"
        // prefix makes every content distinct even when the size is smaller than the prefix.
        const int size = i % 50 == 0 ? 400 * 1024 : 1 + static_cast<int>(random() % (48 * 1024));
        receipt.bytes = "receipt " + QByteArray::number(i) + '\n';
        while (receipt.bytes.size() < size) {
            receipt.bytes.append(static_cast<char>(random() & 0xFF));
        }
        writeBytes(receipt.source, receipt.bytes);
    }

    int expectedWaits = 0;
    test::LogCapture capturedLog;
    for (int i = 0; i < kReceipts; ++i) {
        Receipt& receipt = receipts[static_cast<size_t>(i)];
        const Plan plan = drawPlan(random);
        receipt.expected = predict(plan);
        const QString wanted = month + u'/' + nameOf(i % kNames);
        // All fault settings are reset for each move. deleteFailures is cleared so only this
        // receipt's source can fail to delete.
        fs.renameErrno = plan.renameErrno;
        fs.copyFault = plan.copyFault;
        fs.deleteFailures.clear();
        fs.deleteFailures[receipt.source] = plan.deleteFailures;
        fs.failingExistenceCheck = plan.checkFails ? std::optional(wanted) : std::nullopt;
        fs.beforeRename = nullptr;
        // The intruder writes the target just before the rename, becomes untouchable, and clears
        // itself, so only this move's first rename meets it.
        if (plan.intruder) {
            const QByteArray intruder = "appeared meanwhile " + QByteArray::number(i);
            fs.beforeRename = [&fs, &untouchable, intruder](const QString&, const QString& target) {
                writeBytes(target, intruder);
                untouchable[target] = intruder;
                fs.beforeRename = nullptr;
            };
        }
        MoveRequest request;
        request.source = receipt.source;
        request.target = wanted;
        request.recordFolder = records;
        // A normal return means the move finished. SourceNotRemovedError still gives where the
        // copy went. Any other exception leaves target empty.
        try {
            receipt.target = test::runAsync(safelyMoveFile(request, fs, clock)).target;
            receipt.moveCompleted = true;
        } catch (const SourceNotRemovedError& error) {
            receipt.target = error.target();
        } catch (const std::exception&) {
            receipt.moveCompleted = false;
        }
        fs.failingExistenceCheck.reset();
        // Only copied moves delete their source, with one 200 ms pause per failed attempt, up to
        // four. So 3 failures give 3 pauses and 6 give 4.
        if (receipt.expected == Outcome::MovedByCopy || receipt.expected == Outcome::LeftAtBoth) {
            expectedWaits += std::min(plan.deleteFailures, 4);
        }
    }
    const QStringList log = test::logLines(capturedLog.take());

    QMap<Outcome, int> counts;
    QSet<QString> expectedInMonth;
    QSet<QString> expectedInInbox;
    for (auto it = untouchable.cbegin(); it != untouchable.cend(); ++it) {
        expectedInMonth.insert(it.key());
    }
    for (int i = 0; i < kReceipts; ++i) {
        const Receipt& receipt = receipts[static_cast<size_t>(i)];
        SCOPED_TRACE(receipt.source.toStdString() + " -> " + receipt.target.toStdString());
        ++counts[receipt.expected];
        const bool leftAtSource = receipt.expected == Outcome::LeftAtSource;
        // Only the two moved outcomes may report completion.
        EXPECT_EQ(receipt.moveCompleted, !leftAtSource && receipt.expected != Outcome::LeftAtBoth);
        if (leftAtSource || receipt.expected == Outcome::LeftAtBoth) {
            EXPECT_EQ(readBytes(receipt.source), receipt.bytes);
            expectedInInbox.insert(receipt.source);
        } else {
            EXPECT_FALSE(readBytes(receipt.source).has_value());
        }
        // Moves left at both places still have a whole copy at their target.
        if (!leftAtSource) {
            EXPECT_EQ(readBytes(receipt.target), receipt.bytes);
            expectedInMonth.insert(receipt.target);
        }
    }
    for (auto it = untouchable.cbegin(); it != untouchable.cend(); ++it) {
        EXPECT_EQ(readBytes(it.key()), it.value()) << "overwritten: " << it.key().toStdString();
    }
    // Anything else in either folder would be a partial copy or a lost name.
    QStringList inMonth;
    for (const QString& name : test::entriesBelow(month)) {
        inMonth.append(month + u'/' + name);
    }
    QStringList wantedInMonth(expectedInMonth.cbegin(), expectedInMonth.cend());
    wantedInMonth.sort();
    EXPECT_EQ(inMonth, wantedInMonth);
    QStringList inInbox;
    for (const QString& name : test::entriesBelow(inbox)) {
        inInbox.append(inbox + u'/' + name);
    }
    QStringList wantedInInbox(expectedInInbox.cbegin(), expectedInInbox.cend());
    wantedInInbox.sort();
    EXPECT_EQ(inInbox, wantedInInbox);

    // Every pause must be 200 ms, and the count must match the sum worked out during the run.
    EXPECT_EQ(clock.waits,
              std::vector<std::chrono::milliseconds>(static_cast<size_t>(expectedWaits), 200ms));
    // Each move left at both places logs exactly one warning.
    const auto warnings = std::count_if(log.cbegin(), log.cend(), [](const QString& line) {
        return line.startsWith(QStringLiteral("警告: 元ファイルを削除できないため移動は未完了"));
    });
    EXPECT_EQ(warnings, counts[Outcome::LeftAtBoth]);
    // Only the moves left at both places keep their records, for the next start.
    EXPECT_EQ(
        fs.folderEntries(records).filter(QRegularExpression(QStringLiteral("\\.json$"))).size(),
        counts[Outcome::LeftAtBoth]);

    std::cout << "filing stress (seed " << seed << "): " << kReceipts << " receipts, " << kNames
              << " names, " << untouchable.size() << " files that must not change\n"
              << "  moved by rename:            " << counts[Outcome::MovedByRename] << '\n'
              << "  moved by copy:              " << counts[Outcome::MovedByCopy] << '\n'
              << "  failed and left at source:  " << counts[Outcome::LeftAtSource] << '\n'
              << "  left at both (undeletable): " << counts[Outcome::LeftAtBoth] << '\n'
              << "  200 ms pauses taken:        " << clock.waits.size() << std::endl;
    // The run must exercise every way out, or it proves less than it claims.
    for (const Outcome outcome : {Outcome::MovedByRename, Outcome::MovedByCopy,
                                  Outcome::LeftAtSource, Outcome::LeftAtBoth}) {
        EXPECT_GT(counts[outcome], 0);
    }
}

}  // namespace
}  // namespace quillory::filing
