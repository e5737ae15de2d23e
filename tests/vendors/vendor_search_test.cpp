// Matching of vendor names against the picker's query.

#include "vendors/vendor_search.h"
#include "vendor_fakes.h"

#include <gtest/gtest.h>

namespace quillory::vendors {
namespace {

// Each row gives matchesSearch a vendor and a query as UTF-8. Together the rows show that matching
// lower-cases both sides and tests whether the query is contained in the vendor. Nothing is
// trimmed, and width, kana and accents are not folded. So "amazon " fails against "Amazon",
// because its trailing blank needs a character after the name, but it matches inside "Amazon
// Prime".
TEST(VendorSearch, matchesSearch_isLowerCaseContainmentOnly) {
    struct Row {
        const char* name;
        const char* vendor;
        const char* query;
        bool matches;
    };
    const Row rows[] = {
        {"empty query matches all", "Amazon", "", true},
        {"empty query matches an empty name", "", "", true},
        {"capitals", "Amazon", "AMAZON", true},
        {"substring", "Amazon Prime", "on pr", true},
        {"query blank is kept", "Amazon", "amazon ", false},
        {"query blank matches inside", "Amazon Prime", "amazon ", true},
        {"accented capitals lower-case too", "ÉCOLE", "école", true},
        {"full-width letters are not folded", "Amazon", "ａｍａｚｏｎ", false},
        {"half-width kana are not folded", "ｱﾏｿﾞﾝ", "アマゾン", false},
        {"hiragana is not katakana", "ヨドバシ", "よどばし", false},
        {"accents are not removed", "Café", "cafe", false},
        {"longer than the name", "au", "aus", false},
    };
    for (const auto& row : rows) {
        // All rows share one EXPECT, so the trace labels a failure with the row's name.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(matchesSearch(QString::fromUtf8(row.vendor), QString::fromUtf8(row.query)),
                  row.matches);
    }
}

// With query "a", the entries whose names contain it (all but B) come out by count, highest first.
// Ties keep the input order: A1 and A3 both have 5 and stay A1, A3. Query "z" matches nothing. The
// empty query keeps everything, and B (12) comes before A4 (12) only because it came first.
TEST(VendorSearch, matchingHistory_filtersThenSortsStablyByCount) {
    const VendorCounts counts{{QStringLiteral("A1"), 5},
                              {QStringLiteral("B"), 12},
                              {QStringLiteral("A2"), 1},
                              {QStringLiteral("A3"), 5},
                              {QStringLiteral("A4"), 12}};
    const VendorCounts expected{{QStringLiteral("A4"), 12},
                                {QStringLiteral("A1"), 5},
                                {QStringLiteral("A3"), 5},
                                {QStringLiteral("A2"), 1}};
    EXPECT_EQ(matchingHistory(counts, QStringLiteral("a")), expected);
    EXPECT_TRUE(matchingHistory(counts, QStringLiteral("z")).isEmpty());
    EXPECT_EQ(matchingHistory(counts, QString()).constFirst().first, QStringLiteral("B"));
}

}  // namespace
}  // namespace quillory::vendors
