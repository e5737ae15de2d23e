// The stored vendor history member by member: readable records are used, every other member
// is written back as it was, counts and their undo change one entry only.
#include "reading/vendor_history.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::reading {
namespace {

// A fixed instant with microseconds, so the written lastUsed can be compared as exact text.
// kNowText is the same instant as it appears in the stored JSON.
const platform::LocalDateTime kNow{2024, 3, 15, 10, 20, 30, 123456};
constexpr const char* kNowText = "2024-03-15T10:20:30.123456";

// Builds the stored text from a std::string, so that rows can splice kNowText into raw JSON
// literals.
QString text(const std::string& json) {
    return QString::fromStdString(json);
}

// parse and decodeVendorHistory must agree on what counts as an object. Broken JSON, an array, a
// string and empty text give nullopt from both. An object gives a history even when its members
// are bad, and readable records come out in stored order, so B precedes A in the first row.
TEST(StoredVendorHistory, decode_skipsBadMembersAndRefusesOnlyWhatIsNoObject) {
    const struct Row {
        const char* name;
        const char* stored;
        std::vector<std::pair<const char*, qint64>> readable;  // nullopt below when empty+refused
        // In the third row all seven bad members are counted: a fractional count, a count given as
        // a string, a missing count, a missing lastUsed, a bare number, null, and a count too
        // large for qint64.
        qsizetype unreadable;
        bool object;
    } rows[] = {
        {"all readable",
         R"({"B":{"count":5,"lastUsed":"2024-01-05T14:03:27.123"},"A":{"count":12,"lastUsed":"2024-01-06T00:00:00"}})",
         {{"B", 5}, {"A", 12}},
         0,
         true},
        {"odd timestamp skipped",
         R"({"A":{"count":7,"lastUsed":"yesterday"},"B":{"count":42,"lastUsed":"2024-01-05T14:03:27.123"}})",
         {{"B", 42}},
         1,
         true},
        {"every kind of bad member",
         R"({"a":{"count":1.5,"lastUsed":"2024-01-05T14:03:27.123"},"b":{"count":"1","lastUsed":"2024-01-05T14:03:27.123"},)"
         R"("c":{"lastUsed":"2024-01-05T14:03:27.123"},"d":{"count":1},"e":3,"f":null,)"
         R"("g":{"count":18446744073709551615,"lastUsed":"2024-01-05T14:03:27.123"},)"
         R"("ok":{"count":2,"lastUsed":"2024-01-05T14:03:27.123"}})",
         {{"ok", 2}},
         7,
         true},
        {"empty object", "{}", {}, 0, true},
        {"broken JSON", R"({"A":{"count":1,)", {}, 0, false},
        {"an array", "[1,2]", {}, 0, false},
        {"a string", "\"text\"", {}, 0, false},
        {"nothing", "", {}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<StoredVendorHistory> stored =
            StoredVendorHistory::parse(QString::fromUtf8(row.stored));
        const std::optional<VendorHistoryMap> decoded =
            decodeVendorHistory(QString::fromUtf8(row.stored));
        // ASSERT, so that a wrong verdict on object-ness stops the row before an empty optional is
        // dereferenced below.
        ASSERT_EQ(stored.has_value(), row.object);
        ASSERT_EQ(decoded.has_value(), row.object);
        // Refused text has no members to compare, so the row ends here.
        if (!row.object) {
            continue;
        }
        EXPECT_EQ(stored->unreadableCount(), row.unreadable);
        ASSERT_EQ(decoded->size(), row.readable.size());
        for (std::size_t i = 0; i < row.readable.size(); ++i) {
            EXPECT_EQ((*decoded)[i].first, QString::fromUtf8(row.readable[i].first));
            EXPECT_EQ((*decoded)[i].second.count, row.readable[i].second);
        }
    }
}

// recordUse must rewrite only the counted member. Bad neighbours, odd timestamps and unknown keys
// stay byte for byte, and takeBack of the returned use must restore the original text exactly.
TEST(StoredVendorHistory, countingOneVendor_writesEveryOtherMemberBackUnchanged) {
    const std::string now = kNowText;
    const struct Row {
        const char* name;
        const char* stored;
        const char* vendor;
        // The counted member's count goes up by one and its lastUsed becomes kNowText, so B goes
        // from 42 to 43.
        std::string after;
        // False where recordUse returns no use: a count that is not a number, a member that is not
        // an object, or an empty vendor name. In those rows the text stays as stored.
        bool counted;
    } rows[] = {
        {"bad neighbours survive a count",
         R"({"A":{"count":7,"lastUsed":"yesterday"},"B":{"count":42,"lastUsed":"2024-01-05T14:03:27.123"},"C":3})",
         "B",
         R"({"A":{"count":7,"lastUsed":"yesterday"},"B":{"count":43,"lastUsed":")" + now +
             R"("},"C":3})",
         true},
        {"a new name goes last", R"({"x":{"count":"1","lastUsed":[]},"y":null})", "新しい店",
         R"({"x":{"count":"1","lastUsed":[]},"y":null,"新しい店":{"count":1,"lastUsed":")" + now +
             R"("}})",
         true},
        {"a readable count with an odd time is counted and gets the new time",
         R"({"A":{"count":7,"lastUsed":"yesterday","note":"kept"}})", "A",
         R"({"A":{"count":8,"lastUsed":")" + now + R"(","note":"kept"}})", true},
        {"an unreadable count stays as it is",
         R"({"A":{"count":"7","lastUsed":"2024-01-05T14:03:27.123"}})", "A",
         R"({"A":{"count":"7","lastUsed":"2024-01-05T14:03:27.123"}})", false},
        {"a member that is no object stays as it is", R"({"A":3})", "A", R"({"A":3})", false},
        {"an empty name counts nothing", R"({"A":3})", "", R"({"A":3})", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<StoredVendorHistory> stored =
            StoredVendorHistory::parse(QString::fromUtf8(row.stored));
        ASSERT_TRUE(stored.has_value());
        // Only a counted use comes back, and it carries what takeBack needs to undo it.
        const std::optional<VendorUse> use = stored->recordUse(QString::fromUtf8(row.vendor), kNow);
        EXPECT_EQ(use.has_value(), row.counted);
        // Member order is kept, and a new vendor is appended at the end, as the "a new name goes
        // last" row shows.
        EXPECT_EQ(stored->text().toStdString(), row.after);
        // Taking the use back gives the stored text again, member for member.
        if (use) {
            // The restored text must match byte for byte. Taking back therefore restores the old
            // lastUsed as well, including the "yesterday" of the third row, and removes an
            // appended name.
            stored->takeBack(*use);
            EXPECT_EQ(stored->text().toUtf8(), QByteArray(row.stored));
        }
    }
}

// withoutVendorUse applies an undo to text that another instance has written since. The count
// drops by one from whatever is stored now (4 to 3), while the later lastUsed and B's entry are
// left as they are, so the other instance's counts are not lost.
TEST(StoredVendorHistory, takingBack_leavesWhatAnotherInstanceCountedSince) {
    std::optional<StoredVendorHistory> mine = StoredVendorHistory::parse(
        QStringLiteral(R"({"A":{"count":1,"lastUsed":"2024-01-01T00:00:00.000"}})"));
    ASSERT_TRUE(mine.has_value());
    const std::optional<VendorUse> use = mine->recordUse(QStringLiteral("A"), kNow);
    ASSERT_TRUE(use.has_value());
    // Another instance counted A twice more (a later time) and B once, then this one undoes.
    const std::string stored =
        R"({"A":{"count":4,"lastUsed":"2024-03-15T11:00:00.000"},"B":{"count":1,"lastUsed":"2024-03-15T11:00:00.000"}})";
    // The undo works on the fresh text passed in, not on this instance's own parsed copy.
    const StoredHistoryChange undone = withoutVendorUse(text(stored), *use);
    ASSERT_TRUE(undone.history.has_value());
    EXPECT_EQ(undone.history->text(),
              QStringLiteral(R"({"A":{"count":3,"lastUsed":"2024-03-15T11:00:00.000"},)"
                             R"("B":{"count":1,"lastUsed":"2024-03-15T11:00:00.000"}})"));
    // A new name's one use goes with its entry; a name gone meanwhile stays gone.
    const StoredHistoryChange first = withVendorUse(std::nullopt, QStringLiteral("C"), kNow);
    ASSERT_TRUE(first.use.has_value());
    EXPECT_EQ(withoutVendorUse(first.history->text(), *first.use).history->text(),
              QStringLiteral("{}"));
    // When C has vanished from the stored text, the undo leaves "{}" as it is and does not add C
    // back.
    EXPECT_EQ(withoutVendorUse(QStringLiteral("{}"), *first.use).history->text(),
              QStringLiteral("{}"));
}

// Absent or blank text counts as an empty history, while broken JSON or a list is flagged
// unreadable. In every case withVendorUse gives a new history holding only A, with count 1 at
// kNow.
TEST(StoredVendorHistory, unreadableText_isReplacedOnlyWithLeaveToKeepItAside) {
    const struct Row {
        const char* name;
        std::optional<QString> stored;
        bool unreadable;
    } rows[] = {
        {"absent", std::nullopt, false},
        {"blank", QStringLiteral("  "), false},
        {"broken JSON", QStringLiteral(R"({"A":{"count":7)"), true},
        {"a list", QStringLiteral("[1]"), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const StoredHistoryChange change = withVendorUse(row.stored, QStringLiteral("A"), kNow);
        EXPECT_EQ(change.unreadable, row.unreadable);
        ASSERT_TRUE(change.history.has_value());
        EXPECT_EQ(change.history->text().toStdString(),
                  std::string(R"({"A":{"count":1,"lastUsed":")") + kNowText + R"("}})");
        // Nothing to take back from what can't be read: it is not written.
        EXPECT_EQ(withoutVendorUse(row.stored, *change.use).history.has_value(), !row.unreadable);
    }
}

}  // namespace
}  // namespace quillory::reading
