// A kill at every step of a filing and of an undo, its journal event included (the file system
// stops at step N and refuses everything after), then the next start: the moves recovered and
// the journal opened. Every receipt is whole in one place, and the journal records it or the
// start names it for the user: nothing is lost without a word.
#include "fake_platform.h"
#include "faulty_file_system.h"
#include "filing/filing_service.h"
#include "filing/posix_file_system.h"
#include "journal/journal_chain.h"
#include "journal/journal_filing.h"
#include "journal/journal_start.h"
#include "journal/journal_verify.h"
#include "log_capture.h"
#include "run_async.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <iostream>

namespace quillory::journal {
namespace {

using filing::FilingService;
using filing::ReceiptToFile;
using filing::SaveFolder;

QByteArray receiptBytes() {
    QByteArray bytes;
    for (int i = 0; i < 64 * 1024 + 7; ++i) {
        bytes.append(static_cast<char>((i * 31 + 3) % 251));
    }
    return bytes;
}

const QString filedName = QStringLiteral("2024/03/20240315_1200_店.pdf");

FiledReceiptFacts factsOf(const QString& save, const filing::FiledReceipt& filed) {
    FiledReceiptFacts facts;
    facts.saveFolder = save;
    facts.target = filed.target;
    facts.sourcePath = filed.source;
    facts.takenInAt = QDateTime::currentDateTimeUtc();
    facts.date = QStringLiteral("20240315");
    facts.amount = 1200;
    facts.vendor = QStringLiteral("店");
    facts.registrationNumber = QStringLiteral("T1234567890123");
    return facts;
}

struct KillRow {
    QString step;
    QString place;    // "source" or "filed"
    QString journal;  // what the journal and the start say of the receipt
};

class JournalKillTest : public ::testing::Test {
protected:
    const QByteArray bytes = receiptBytes();

    // Files (and with `undo` files and then takes back) one receipt, its event recorded, with
    // the kill at `step`; then starts again. nullopt once no step is left to kill.
    std::optional<KillRow> run(bool undo, int step) {
        QTemporaryDir root(test::buildTempBase() + QStringLiteral("/jkill-XXXXXX"));
        const QString save = root.path() + QStringLiteral("/save");
        const QString inbox = root.path() + QStringLiteral("/inbox");
        EXPECT_TRUE(QDir().mkpath(save) && QDir().mkpath(inbox));
        const QString source = inbox + QStringLiteral("/receipt.pdf");
        test::writeBytes(source, bytes);
        // A receipt filed before, which every start must keep knowing.
        auto fs = std::make_shared<test::FaultyFileSystem>();
        Journal created(save, fs);
        createFirstJournal(created, QStringLiteral("p"));
        test::FakePlatform fakes;
        const FilingService service(fakes.platform, fs);
        const SaveFolder folder{save, QString()};
        const ReceiptToFile receipt{source, QStringLiteral("20240315_1200_店.pdf"),
                                    QStringLiteral("20240315")};
        test::LogCapture log;
        std::optional<filing::FiledReceipt> filed;
        if (undo) {
            filed = test::runAsync(service.fileReceipt(receipt, folder));
            recordFiledNow(factsOf(save, *filed), QStringLiteral("p"), fs);
        }
        fs->killAtStep = int(fs->steps().size()) + step;
        bool killed = false;
        try {
            if (undo) {
                test::runAsync(service.unfileReceipt(*filed, folder));
                recordUndoneNow(save, filed->target, filed->source, QStringLiteral("p"), fs);
            } else {
                filed = test::runAsync(service.fileReceipt(receipt, folder));
                recordFiledNow(factsOf(save, *filed), QStringLiteral("p"), fs);
            }
        } catch (const test::Killed&) {
            killed = true;
        }
        if (!killed) {
            return std::nullopt;
        }
        KillRow row;
        row.step = QString(fs->steps().constLast()).replace(root.path(), QString());

        // The next start, on the real file system: moves first, then the journal.
        auto real = std::make_shared<filing::PosixFileSystem>();
        test::FakePlatform restarted;
        const FilingService next(restarted.platform, real);
        const auto recovered = test::runAsync(next.recoverMoves(folder));
        Journal journal(save, real);
        const StartReport report = openJournal(journal, recovered, QStringLiteral("p"));
        log.take();
        EXPECT_TRUE(report.problems.empty());

        const bool atSource = QFileInfo::exists(source);
        const bool atFiled = QFileInfo::exists(save + u'/' + filedName);
        EXPECT_NE(atSource, atFiled) << "the receipt must be in exactly one place";
        const QString at = atSource ? source : save + u'/' + filedName;
        EXPECT_EQ(test::readBytes(at), bytes);
        row.place = atSource ? QStringLiteral("source") : QStringLiteral("filed");

        const auto state = filedState(journal.read().entries);
        const auto said = [&](StartFinding::State wanted) {
            return std::any_of(
                report.files.begin(), report.files.end(),
                [&](const StartFinding& f) { return f.state == wanted && f.path == filedName; });
        };
        if (atFiled) {
            // Filed: the journal knows it, or the user is asked about a file nothing explains.
            EXPECT_TRUE(state.contains(filedName) || said(StartFinding::State::FoundOutside));
            row.journal =
                state.contains(filedName)
                    ? (said(StartFinding::State::Recorded) ? QStringLiteral("recorded at the start")
                                                           : QStringLiteral("in the journal"))
                    : QStringLiteral("reported as found outside the app");
            if (state.contains(filedName)) {
                EXPECT_EQ(state.at(filedName).sha256, sha256Hex(bytes));
            }
        } else {
            // Back at its source: the journal no longer holds it as filed, or the user is told
            // that the file it holds is gone.
            EXPECT_TRUE(!state.contains(filedName) || said(StartFinding::State::Missing));
            row.journal = state.contains(filedName) ? QStringLiteral("reported as missing")
                                                    : QStringLiteral("not filed");
        }
        return row;
    }

    void killAtEveryStep(bool undo, const char* name) {
        std::vector<KillRow> table;
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            const std::optional<KillRow> row = run(undo, step);
            if (!row) {
                break;
            }
            table.push_back(*row);
            ASSERT_LT(step, 60) << "the filing never ends";
        }
        // The last steps are the journal's: its lock and its append.
        ASSERT_GE(table.size(), 2u);
        EXPECT_TRUE(table.back().step.startsWith(QStringLiteral("append ")));
        std::cout << name << ": kill point → receipt | journal after the next start\n";
        for (const KillRow& row : table) {
            std::cout << "  " << row.step.toStdString() << " → " << row.place.toStdString() << " | "
                      << row.journal.toStdString() << '\n';
        }
    }
};

TEST_F(JournalKillTest, filing_eachKillLeavesTheReceiptRecordedOrNamedAtTheNextStart) {
    killAtEveryStep(false, "filing");
}

TEST_F(JournalKillTest, undo_eachKillLeavesTheReceiptRecordedOrNamedAtTheNextStart) {
    killAtEveryStep(true, "undo");
}

TEST(JournalPendingTest, anEventThatCantBeWrittenIsKeptAndRecordedAtTheNextStart) {
    QTemporaryDir root(test::buildTempBase() + QStringLiteral("/pending-XXXXXX"));
    const QString save = root.path();
    QDir().mkpath(save + QStringLiteral("/2024/03"));
    const QString target = save + u'/' + filedName;
    test::writeBytes(target, receiptBytes());
    auto fs = std::make_shared<test::FaultyFileSystem>();
    Journal created(save, fs);
    createFirstJournal(created, QStringLiteral("p"));
    ASSERT_EQ(created.read().entries.size(), 1u);  // the file already there, found
    fs->appendErrno = ENOSPC;
    filing::FiledReceipt filed;
    filed.source = QStringLiteral("/in/receipt.pdf");
    filed.target = target;
    test::LogCapture log;
    EXPECT_THROW(recordFiledNow(factsOf(save, filed), QStringLiteral("p"), fs), platform::Error);
    EXPECT_FALSE(test::logLines(log.take()).isEmpty());
    EXPECT_EQ(test::entriesBelow(pendingFolder(save)).size(), 1);

    Journal journal(save, std::make_shared<filing::PosixFileSystem>());
    const StartReport report = openJournal(journal, {}, QStringLiteral("p"));
    ASSERT_EQ(report.files.size(), 1u);
    EXPECT_EQ(report.files[0].state, StartFinding::State::Recorded);
    const ReadResult read = journal.read();
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[1].event.kind, EventKind::Filed);
    EXPECT_EQ(read.entries[1].event.after->registrationNumber, QStringLiteral("T1234567890123"));
    EXPECT_EQ(read.entries[1].event.sourcePath, QStringLiteral("/in/receipt.pdf"));
    EXPECT_TRUE(test::entriesBelow(pendingFolder(save)).isEmpty());
    // A second start finds nothing more to do.
    EXPECT_TRUE(openJournal(journal, {}, QStringLiteral("p")).files.empty());
    EXPECT_EQ(journal.read().entries.size(), 2u);
}

}  // namespace
}  // namespace quillory::journal
