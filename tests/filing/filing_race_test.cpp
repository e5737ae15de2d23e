// Several instances of the app (processes) filing receipts under one name at the same moment:
// each gets its own free number, and none is lost, replaced or left half-moved.
#include "filing/move_record.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace quillory::filing {
namespace {

// Six helper processes wait for one start file and then each file its own scan under the same
// wanted name. Each must end with a distinct name: the plain one, or one suffixed _2 through _6.
TEST(FilingRaceTest, instancesTakingOneNameAtOnce_eachGetsItsOwnNumberNoneLost) {
    constexpr int kInstances = 6;
    QTemporaryDir root(test::buildTempBase() + QStringLiteral("/race-XXXXXX"));
    ASSERT_TRUE(root.isValid());
    const QString month = root.path() + QStringLiteral("/save/2024/03");
    const QString inbox = root.path() + QStringLiteral("/inbox");
    ASSERT_TRUE(QDir().mkpath(month));
    ASSERT_TRUE(QDir().mkpath(inbox));
    const QString start = root.path() + QStringLiteral("/start");
    const QString wanted = month + QStringLiteral("/20240315_1200_店.pdf");
    const QString records = moveRecordFolder(root.path() + QStringLiteral("/save"));

    std::vector<std::unique_ptr<QProcess>> instances;
    QMap<QString, QByteArray> contents;  // source → its bytes
    // Each scan gets different bytes, so the test can tell which receipt ended up under which
    // name.
    for (int i = 0; i < kInstances; ++i) {
        const QString source = inbox + QStringLiteral("/scan-%1.pdf").arg(i);
        contents[source] = "%PDF-1.4 receipt " + QByteArray::number(i);
        test::writeBytes(source, contents[source]);
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(QUILLORY_FILING_RACE_HELPER),
                       {start, source, wanted, records});
        // Every process is started before the start file is written, so all of them choose their
        // names at the same moment.
        ASSERT_TRUE(process->waitForStarted());
        instances.push_back(std::move(process));
    }
    test::writeBytes(start, "go");

    QSet<QString> targets;
    for (auto& process : instances) {
        ASSERT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        // The helper prints its final path, and trimmed() removes the newline that puts() adds.
        targets.insert(QString::fromUtf8(process->readAllStandardOutput()).trimmed());
    }
    QSet<QString> expected{wanted};
    for (int n = 2; n <= kInstances; ++n) {
        expected.insert(month + QStringLiteral("/20240315_1200_店_%1.pdf").arg(n));
    }
    EXPECT_EQ(targets, expected);
    // Every receipt whole at exactly one of the names; nothing else left anywhere.
    QSet<QByteArray> filed;
    // Six distinct contents must match the six names exactly. A receipt that was replaced, lost or
    // cut short would leave one of the contents missing.
    for (const QString& target : targets) {
        const std::optional<QByteArray> bytes = test::readBytes(target);
        ASSERT_TRUE(bytes.has_value()) << target.toStdString();
        filed.insert(*bytes);
    }
    const auto values = contents.values();
    EXPECT_EQ(filed, QSet<QByteArray>(values.cbegin(), values.cend()));
    // The inbox must be empty and the month folder must hold exactly six entries, so nothing is
    // left at a source or beside the names.
    EXPECT_TRUE(test::entriesBelow(inbox).isEmpty());
    EXPECT_EQ(test::entriesBelow(month).size(), kInstances);
    // No file, hidden ones included, may remain in the record folder once every move has finished.
    EXPECT_TRUE(QDir(records).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace quillory::filing
