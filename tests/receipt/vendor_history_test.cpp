// The vendor history: its stored text, loading what was stored and counting uses.
#include "reading/vendor_history.h"
#include "fake_platform.h"
#include "fake_receipt_ui.h"
#include "filing/posix_file_system.h"
#include "receipt/receipt_screen_state.h"
#include "run_async.h"

#include <gtest/gtest.h>

namespace quillory::screen {
namespace {

using test::runAsync;

// Each test gets one ReceiptScreenState over fake UI and platform and a real POSIX file system;
// the fake preferences hold the stored history under "vendor_history".
class History : public ::testing::Test {
protected:
    QString stored() const {
        return fakes.preferences->values.value(QStringLiteral("vendor_history"));
    }
    test::FakePlatform fakes;
    test::FakeReceiptUi ui;
    // Built when the fixture is constructed, before any test body runs, so tests that prefill
    // preferences call load afterwards for it to see them.
    ReceiptScreenState state{ui, fakes.platform, std::make_shared<filing::PosixFileSystem>(),
                             nullptr};
};

TEST_F(History, firstUse_storesOneCompactMember) {
    runAsync(state.vendorBook().load());
    EXPECT_TRUE(state.vendorBook().history().empty());
    // With microsecond 123456, lastUsed is written with six fractional digits; the write is
    // asynchronous, hence the wait on the writes counter.
    fakes.clock->current = {2024, 1, 5, 14, 3, 27, 123456};
    state.vendorBook().count(QStringLiteral("Amazon"));
    test::waitUntil([&] { return fakes.preferences->writes > 0; });
    EXPECT_EQ(stored(),
              QStringLiteral(R"({"Amazon":{"count":1,"lastUsed":"2024-01-05T14:03:27.123456"}})"));
}

TEST_F(History, repeatedUse_countsInPlaceWithNewerTime) {
    // Fractions come out as written here: 123000 µs becomes ".123" and 0 becomes ".000", while
    // 123456 in the test above kept all six digits.
    fakes.clock->current = {2024, 1, 5, 14, 3, 27, 123000};
    state.vendorBook().count(QStringLiteral("楽天"));
    state.vendorBook().count(QStringLiteral("Amazon"));
    fakes.clock->current = {2024, 2, 1, 9, 0, 0, 0};
    state.vendorBook().count(QStringLiteral("楽天"));
    // Four counts but three writes are expected: the empty name is not stored, and the second
    // count of 楽天 keeps its first position.
    state.vendorBook().count(QString());
    test::waitUntil([&] { return fakes.preferences->writes >= 3; });
    // Runs any fourth write still queued, so the exact count of 3 is checked after it would have
    // happened.
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.preferences->writes, 3);
    EXPECT_EQ(stored(),
              QStringLiteral(R"({"楽天":{"count":2,"lastUsed":"2024-02-01T09:00:00.000"},)"
                             R"("Amazon":{"count":1,"lastUsed":"2024-01-05T14:03:27.123"}})"));
}

TEST_F(History, namesDifferingInCaseOrBlanks_areSeparate) {
    // Names are compared exactly, so these three are separate entries, and counts() keeps
    // insertion order, which puts "Amazon " at index 2.
    for (const char* name : {"Amazon", "amazon", "Amazon "}) {
        state.vendorBook().count(QString::fromUtf8(name));
    }
    ASSERT_EQ(state.vendorBook().history().size(), 3u);
    EXPECT_EQ(state.vendorBook().counts().value(2).first, QStringLiteral("Amazon "));
}

// Order follows the stored text, not the counts: B with 5 comes before A with 12, and ".000001" is
// read as microsecond 1.
TEST_F(History, storedHistory_isLoadedInOrder) {
    fakes.preferences->values.insert(
        QStringLiteral("vendor_history"),
        QStringLiteral(R"({"B":{"count":5,"lastUsed":"2024-01-05T14:03:27.123"},)"
                       R"("A":{"count":12,"lastUsed":"2024-01-06T00:00:00.000001"}})"));
    runAsync(state.vendorBook().load());
    const auto counts = state.vendorBook().counts();
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts[0], (QPair<QString, qint64>(QStringLiteral("B"), 5)));
    EXPECT_EQ(counts[1], (QPair<QString, qint64>(QStringLiteral("A"), 12)));
    EXPECT_EQ(state.vendorBook().history()[1].second.lastUsed.microsecond, 1);
}

TEST_F(History, unreadableStoredValue_leavesHistoryEmptyAndSilent) {
    // The cases cover text that is not an object, a fractional count, a string count, missing
    // fields, an unparseable date, a count beyond qint64 and an empty value; each must leave the
    // history empty.
    const char* bad[] = {
        "not json",
        "[1,2]",
        "\"text\"",
        R"({"A":{"count":1.5,"lastUsed":"2024-01-05T14:03:27.123"}})",
        R"({"A":{"count":"1","lastUsed":"2024-01-05T14:03:27.123"}})",
        R"({"A":{"lastUsed":"2024-01-05T14:03:27.123"}})",
        R"({"A":{"count":1,"lastUsed":"yesterday"}})",
        R"({"A":{"count":1}})",
        R"({"A":{"count":18446744073709551615,"lastUsed":"2024-01-05T14:03:27.123"}})",
        R"({"A":3})",
        "",
    };
    for (const char* value : bad) {
        SCOPED_TRACE(value);
        // A fresh state for each value, so an entry loaded by an earlier case cannot remain in the
        // history.
        ReceiptScreenState fresh{ui, fakes.platform, std::make_shared<filing::PosixFileSystem>(),
                                 nullptr};
        fakes.preferences->values.insert(QStringLiteral("vendor_history"),
                                         QString::fromUtf8(value));
        runAsync(fresh.vendorBook().load());
        EXPECT_TRUE(fresh.vendorBook().history().empty());
    }
    // Checked after every case: none of the unreadable values produced a message to the user.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(History, failingSave_keepsTheCountInMemory) {
    fakes.preferences->failingWrites << QStringLiteral("vendor_history");
    testing::internal::CaptureStderr();
    state.vendorBook().count(QStringLiteral("Canva"));
    // Runs the queued write so its failure is logged to the captured stderr before capture ends.
    QCoreApplication::processEvents();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(state.vendorBook().history().size(), 1u);
    EXPECT_EQ(state.vendorBook().history()[0].second.count, 1);
    EXPECT_NE(log.find("Cannot write preferences"), std::string::npos);
}

TEST_F(History, badEntries_areSkippedForUseAndKeptByTheNextCount) {
    fakes.preferences->values.insert(
        QStringLiteral("vendor_history"),
        QStringLiteral(R"({"A":{"count":7,"lastUsed":"2024/01/05"},"B":{"count":42,"lastUsed":)"
                       R"("2024-01-05T14:03:27.123"},"C":{"count":"x"}})"));
    // A (slash date) and C (string count) are skipped, leaving only B usable; counting D then
    // rewrites the text with A and C kept verbatim, and D takes the fake clock's unset time.
    runAsync(state.vendorBook().load());
    ASSERT_EQ(state.vendorBook().counts().size(), 1);
    EXPECT_EQ(state.vendorBook().counts()[0], (QPair<QString, qint64>(QStringLiteral("B"), 42)));
    state.vendorBook().count(QStringLiteral("D"));
    test::waitUntil([&] { return fakes.preferences->writes > 0; });
    EXPECT_EQ(stored(),
              QStringLiteral(R"({"A":{"count":7,"lastUsed":"2024/01/05"},"B":{"count":42,)"
                             R"("lastUsed":"2024-01-05T14:03:27.123"},"C":{"count":"x"},)"
                             R"("D":{"count":1,"lastUsed":"2024-03-15T10:20:30.123456"}})"));
    // Nothing is kept aside here, since the value as a whole was readable.
    EXPECT_TRUE(fakes.preferences->keptAside.isEmpty());
}

// The stored value is read again before each count: after another instance writes A:5 and B:2,
// counting A gives 6 rather than 2, and B is kept.
TEST_F(History, countsOfAnotherInstance_areReadAgainBeforeEachCount) {
    runAsync(state.vendorBook().load());
    state.vendorBook().count(QStringLiteral("A"));
    // Written by another instance after this one loaded.
    fakes.preferences->values[QStringLiteral("vendor_history")] =
        QStringLiteral(R"({"A":{"count":5,"lastUsed":"2024-01-01T00:00:00.000"},)"
                       R"("B":{"count":2,"lastUsed":"2024-01-01T00:00:00.000"}})");
    state.vendorBook().count(QStringLiteral("A"));
    test::waitUntil([&] { return fakes.preferences->writes >= 2; });
    EXPECT_EQ(stored(),
              QStringLiteral(R"({"A":{"count":6,"lastUsed":"2024-03-15T10:20:30.123456"},)"
                             R"("B":{"count":2,"lastUsed":"2024-01-01T00:00:00.000"}})"));
    ASSERT_EQ(state.vendorBook().counts().size(), 2);
    EXPECT_EQ(state.vendorBook().counts()[0].second, 6);
}

TEST_F(History, valueThatCannotBeRead_isKeptAsideOnceBeforeANewHistoryStarts) {
    // Truncated JSON: load leaves it unchanged, and only the first of the two counts copies it
    // aside, so keptAside has one entry and the new history holds B with 2.
    const QString broken = QStringLiteral(R"({"A":{"count":7,"lastUsed":"2024-01-05T14:03:27.1)");
    fakes.preferences->values.insert(QStringLiteral("vendor_history"), broken);
    runAsync(state.vendorBook().load());
    EXPECT_TRUE(state.vendorBook().history().empty());
    // Loading alone touches nothing.
    EXPECT_EQ(stored(), broken);
    EXPECT_TRUE(fakes.preferences->keptAside.isEmpty());

    state.vendorBook().count(QStringLiteral("B"));
    state.vendorBook().count(QStringLiteral("B"));
    test::waitUntil([&] { return fakes.preferences->writes >= 2; });
    ASSERT_EQ(fakes.preferences->keptAside.size(), 1);
    EXPECT_EQ(fakes.preferences->keptAside[0],
              (QPair<QString, QString>(QStringLiteral("vendor_history"), broken)));
    EXPECT_EQ(stored(),
              QStringLiteral(R"({"B":{"count":2,"lastUsed":"2024-03-15T10:20:30.123456"}})"));
}

TEST_F(History, copyThatCannotBeKept_leavesTheUnreadableValueInPlace) {
    fakes.preferences->values.insert(QStringLiteral("vendor_history"), QStringLiteral("[oops"));
    // When keeping the copy fails, the unreadable value is not overwritten and no write happens,
    // yet the count is held in memory.
    fakes.preferences->failingKeepAside = true;
    testing::internal::CaptureStderr();
    state.vendorBook().count(QStringLiteral("B"));
    QCoreApplication::processEvents();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Cannot keep a copy"), std::string::npos);
    EXPECT_EQ(stored(), QStringLiteral("[oops"));
    EXPECT_EQ(fakes.preferences->writes, 0);
    // Counted for this run all the same.
    ASSERT_EQ(state.vendorBook().history().size(), 1u);
}

TEST(VendorHistoryRecord, roundTripsThroughItsStoredText) {
    reading::VendorHistoryMap history;
    // A quote and a backslash in the name, a non-ASCII name and microsecond 999999 must survive
    // encoding and decoding, in insertion order.
    reading::recordVendorUse(history, QStringLiteral("a\"b\\c"),
                             {2024, 12, 31, 23, 59, 59, 999999});
    reading::recordVendorUse(history, QStringLiteral("日本"), {2024, 1, 1, 0, 0, 0, 0});
    const auto decoded = reading::decodeVendorHistory(reading::encodeVendorHistory(history));
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->size(), 2u);
    EXPECT_EQ((*decoded)[0].first, QStringLiteral("a\"b\\c"));
    EXPECT_EQ((*decoded)[0].second.lastUsed, history[0].second.lastUsed);
    EXPECT_EQ((*decoded)[1].first, QStringLiteral("日本"));
}

}  // namespace
}  // namespace quillory::screen
