// What the form proposes beyond the candidate lists: a plausible date, more date forms, the
// registration number's check digit, the issuer named in the text, and the vendor candidates.
#include "reading/date_proposal.h"
#include "reading/dates.h"
#include "reading/issuer.h"
#include "reading/printer_layout_dates.h"
#include "reading/receipt_reading.h"
#include "reading/registration_number.h"
#include "reading/vendor_candidates.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::reading {
namespace {

// isRealDate takes exactly eight ASCII digits as yyyymmdd and checks the month, the days in that
// month and leap years: 2000 is a leap year, 1900 is not, and year 0000 fails. Wrong length,
// hyphens and full-width digits fail too.
TEST(DateProposal, realDates_monthsDaysAndLeapYears) {
    struct Row {
        const char* date;
        bool real;
    };
    const Row rows[] = {
        {"20240315", true}, {"20241301", false}, {"20240001", false},         {"20240431", false},
        {"20240430", true}, {"20240229", true},  {"20230229", false},         {"19000229", false},
        {"20000229", true}, {"20240100", false}, {"00000101", false},         {"02564689", false},
        {"2024031", false}, {"2024-3-1", false}, {"２０２４０３１５", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.date);
        EXPECT_EQ(isRealDate(QString::fromUtf8(row.date)), row.real);
    }
}

TEST(DateProposal, firstPlausibleCandidate_elseTheFirstRealDay) {
    // A fixed today makes the one-year limit exact: 20271216 is the last plausible day, and
    // 20271217 is one day too late.
    const QDate today(2026, 12, 16);
    struct Row {
        const char* name;
        QStringList candidates;
        const char* expected;
    };
    // proposedDate takes the first candidate that is a real day from 2000 up to a year after
    // today. Failing that, it returns the first real day of any year, or an empty string when
    // there is none. The fallback also passes over 18991231.
    const Row rows[] = {
        {"phone number before the real date", {"02564689", "20250829"}, "20250829"},
        {"month 13 skipped", {"20241301", "20240115"}, "20240115"},
        {"31 of a 30-day month skipped", {"20240631", "20240630"}, "20240630"},
        {"29 February of a common year skipped", {"20230229", "20230301"}, "20230301"},
        {"29 February of a leap year kept", {"20240229"}, "20240229"},
        {"1999 is too early", {"19991231", "20000101"}, "20000101"},
        {"a year after today is the last", {"20271216", "20240101"}, "20271216"},
        {"later than a year after today", {"20271217", "20240101"}, "20240101"},
        {"none plausible: the first real day", {"02564689", "19991231"}, "19991231"},
        {"no real day: nothing", {"02564689", "20241345", "18991231"}, ""},
        {"no candidates", {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(proposedDate(row.candidates, today), QString::fromUtf8(row.expected));
    }
}

// extractPrinterLayoutDates reads dates with blanks or ideographic spaces between the parts,
// Japanese eras and dotted dates. It skips impossible days and dates already in its second
// argument. 令和 n is 2018 + n and 平成 n is 1988 + n, with 元年 counting as 1.
TEST(PrinterLayoutDates, formsPrintersUse_onlyRealDatesAndNoneTwice) {
    struct Row {
        const char* name;
        const char16_t* text;
        QStringList expected;
    };
    const Row rows[] = {
        {"blanks between the parts", u"2024年 1月 5日", {"20240105"}},
        {"ideographic spaces", u"2024年\u30001月\u30005日", {"20240105"}},
        {"era with blanks", u"令和 8年 4月 8日", {"20260408"}},
        {"first reiwa year", u"令和元年5月1日", {"20190501"}},
        {"first heisei year with blanks", u"平成 元年 1月 8日", {"19890108"}},
        {"heisei 31", u"平成31年 4月30日", {"20190430"}},
        {"dotted", u"発行日 2024.03.15", {"20240315"}},
        {"dotted one-digit parts", u"2024.3.5", {"20240305"}},
        {"dotted inside a longer number", u"12024.03.15 2024.03.150", {}},
        {"impossible dates are left out", u"2024年 13月 45日 令和 8年 2月 30日 2024.02.30", {}},
        {"the first extractor's own forms are not repeated", u"2024年1月5日", {}},
        // What the first extractor yields nothing for stays nothing here too.
        {"month first over 12", u"13/01/2024", {}},
        {"day over 31", u"12/32/2024", {}},
        {"lower-case month", u"january 5, 2024", {}},
        {"short month name", u"Jan 5, 2024", {}},
        {"empty", u"", {}},
        {"no date", u"合計 ¥1,100 TEL 0256-46-8944", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text = QString::fromUtf16(row.text);
        // The known list is extractDates over the same text, which is why 2024年1月5日 gives nothing
        // new here.
        EXPECT_EQ(extractPrinterLayoutDates(text, extractDates(text)), row.expected);
    }
}

// With no known dates, results follow the text order, not date order: 0829, then 0930, then 0820.
TEST(PrinterLayoutDates, listedInTextOrderWhateverTheirForm) {
    EXPECT_EQ(
        extractPrinterLayoutDates(QStringLiteral("発行日 令和 7年 8月 29日\n期限 2025年 9月 30日\n"
                                                 "納品 2025.08.20"),
                                  {}),
        (QStringList{QStringLiteral("20250829"), QStringLiteral("20250930"),
                     QStringLiteral("20250820")}));
}

// 令和 6年 3月 15日 is 20240315, already known from 2024/03/15, so only the dotted 2024.03.16 is new.
TEST(PrinterLayoutDates, knownCandidatesKeepTheirPlace) {
    const QString text = QStringLiteral("2024/03/15\n令和 6年 3月 15日\n2024.03.16");
    const QStringList known = extractDates(text);
    EXPECT_EQ(known, QStringList{QStringLiteral("20240315")});
    EXPECT_EQ(extractPrinterLayoutDates(text, known), QStringList{QStringLiteral("20240316")});
}

// registrationNumbers finds T followed by thirteen digits with a valid check digit. Hyphens or
// blanks may appear inside, and a blank may follow T. Each number is returned once, in text order,
// in its bare form. A lower-case t, a letter directly before T, or twelve or fourteen digits fail.
TEST(RegistrationNumber, checkDigitAndHowItIsWritten) {
    struct Row {
        const char* name;
        const char16_t* text;
        QStringList expected;
    };
    const Row rows[] = {
        {"plain", u"登録番号 T8110001016860", {"T8110001016860"}},
        {"hyphens", u"登録番号: T8-1100-0101-6860", {"T8110001016860"}},
        {"blanks", u"T8 1100 0101 6860", {"T8110001016860"}},
        {"blank after T", u"T 7120001168421", {"T7120001168421"}},
        {"wrong check digit", u"T1110001016860", {}},
        {"one digit changed", u"T8110001016861", {}},
        {"twelve digits", u"T811000101686", {}},
        {"fourteen digits", u"T81100010168600", {}},
        {"inside a word", u"ST8110001016860", {}},
        {"lower-case t", u"t8110001016860", {}},
        {"two numbers, text order, once each",
         u"T7120001168421 T8110001016860 T7120001168421",
         {"T7120001168421", "T8110001016860"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(registrationNumbers(QString::fromUtf16(row.text)), row.expected);
    }
    // hasValidCheckDigit takes the thirteen digits without the T, and any non-digit makes it fail.
    EXPECT_TRUE(hasValidCheckDigit(u"8110001016860"));
    EXPECT_FALSE(hasValidCheckDigit(u"811000101686a"));
}

// issuerNames keeps a company form together with the name beside it, even with a blank between
// them. It skips lines addressed to the reader (御中, 様, 宛) and the bank line of an account. 様式 does
// not count as 様, a repeated company is listed once, and a form with no name gives nothing.
TEST(Issuer, companyFormsOnLinesNotAddressedToTheReader) {
    struct Row {
        const char* name;
        const char16_t* text;
        QStringList expected;
    };
    const Row rows[] = {
        {"form before the name",
         u"株式会社オフビートワークス\n〒950-0000",
         {"株式会社オフビートワークス"}},
        {"form after the name", u"発行元:ヤマト運輸株式会社 東京支店", {"ヤマト運輸株式会社"}},
        {"one blank between form and name",
         u"株式会社 オフビートワークス 〒100",
         {"株式会社 オフビートワークス"}},
        {"short forms", u"ABC(株)\n(有)サトウ商店", {"ABC(株)", "(有)サトウ商店"}},
        {"foundations and associations", u"一般社団法人日本会計協会", {"一般社団法人日本会計協会"}},
        {"addressee skipped",
         u"株式会社テスト商事 御中\n株式会社オフビートワークス",
         {"株式会社オフビートワークス"}},
        {"person addressed skipped",
         u"山田太郎 様 (株式会社テスト)\n合同会社ミナト",
         {"合同会社ミナト"}},
        {"to-line skipped", u"株式会社テスト宛\n合資会社カワセ", {"合資会社カワセ"}},
        {"様式 is no address", u"様式第1号 合名会社ヤマダ", {"合名会社ヤマダ"}},
        {"bank of the account skipped, holder kept",
         u"振込先: 株式会社みずほ銀行 渋谷支店 普通 1234567\n口座名義: 株式会社オフビートワークス",
         {"株式会社オフビートワークス"}},
        {"two companies on one page, text order",
         u"株式会社ミドリ商会\n運送: 佐川急便株式会社\n株式会社ミドリ商会",
         {"株式会社ミドリ商会", "佐川急便株式会社"}},
        {"a form alone is no name", u"株式会社\n(株)", {}},
        {"no company", u"合計 ¥1,100", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(issuerNames(QString::fromUtf16(row.text)), row.expected);
    }
}

// vendorCandidates lists, in order, a learned name for a registration number in the text, then the
// table name, then the number's company, then other issuers. A nullptr learned set turns guessing
// off, leaving only the table name, or nothing when there is none.
TEST(VendorCandidates, learnedThenTableThenIssuers_eachOnce_offGivesTheTableAlone) {
    const QString text = QStringLiteral(
        "株式会社オフビートワークス\n登録番号 T8110001016860\nAmazon.co.jp\n株式会社ミドリ商会");
    const LearnedVendors learned{{QStringLiteral("T8110001016860"), QStringLiteral("オフビート")}};
    using Source = VendorCandidate::Source;
    EXPECT_EQ(
        vendorCandidates(text, QStringLiteral("Amazon"), &learned),
        (QList<VendorCandidate>{{QStringLiteral("オフビート"), Source::Learned},
                                {QStringLiteral("Amazon"), Source::Table},
                                {QStringLiteral("株式会社オフビートワークス"), Source::Number},
                                {QStringLiteral("株式会社ミドリ商会"), Source::Issuer}}));
    // A learned name that is also an issuer is listed once, where it comes first.
    const LearnedVendors sameName{
        {QStringLiteral("T8110001016860"), QStringLiteral("株式会社ミドリ商会")}};
    EXPECT_EQ(vendorCandidates(text, QString(), &sameName).value(0),
              (VendorCandidate{QStringLiteral("株式会社ミドリ商会"), Source::Learned}));
    // There are two candidates: the issuer equal to the learned name is dropped as a duplicate,
    // and there is no table name, so the learned name and the number's company remain.
    EXPECT_EQ(vendorCandidates(text, QString(), &sameName).size(), 2);
    EXPECT_EQ(vendorCandidates(text, QStringLiteral("Amazon"), nullptr),
              (QList<VendorCandidate>{{QStringLiteral("Amazon"), Source::Table}}));
    EXPECT_TRUE(vendorCandidates(text, QString(), nullptr).isEmpty());
}

// The stored form is a JSON object mapping registration number to name, written with sorted keys.
// Each bad input here is either not an object at all or has only bad members, so decoding yields
// an empty set.
TEST(LearnedVendors, storedFormRoundTripsAndRefusesWhatItDidNotWrite) {
    const LearnedVendors learned{{QStringLiteral("T8110001016860"), QStringLiteral("オフビート")},
                                 {QStringLiteral("T7120001168421"), QStringLiteral("Xserver")}};
    const QString stored = encodeLearnedVendors(learned);
    EXPECT_EQ(stored,
              QStringLiteral(R"({"T7120001168421":"Xserver","T8110001016860":"オフビート"})"));
    EXPECT_EQ(decodeLearnedVendors(stored), learned);
    for (const char* bad : {"", "[]", "{\"T1\":\"x\"}", "{\"T8110001016861\":\"x\"}",
                            "{\"T8110001016860\":\"\"}", "{\"T8110001016860\":3}", "{"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(decodeLearnedVendors(QString::fromUtf8(bad)).isEmpty());
    }
}

// decodeLearnedVendors skips bad members, and readLearnedVendors also counts them as unreadable.
// changeLearnedVendors rewrites the object with the changes applied and keeps those bad members
// and their values; a nullopt change forgets that number. Stored text that is not a JSON object
// gives nullopt from both read and change.
TEST(LearnedVendors, badMembers_areSkippedForUseAndKeptByChanges) {
    using Changes = LearnedVendorChanges;
    const QString good = QStringLiteral("T8110001016860");
    const QString other = QStringLiteral("T7120001168421");
    const struct Row {
        const char* name;
        const char* stored;
        Changes changes;
        LearnedVendors readable;
        qsizetype unreadable;
        const char* after;  // nullptr: not a JSON object, nothing can be changed
    } rows[] = {
        {"bad check digit kept beside a new number",
         R"({"T8110001016861":"x"})",
         {{good, QStringLiteral("オフビート")}},
         {},
         1,
         R"({"T8110001016860":"オフビート","T8110001016861":"x"})"},
        {"odd members keep their places and values",
         R"({"T1":"short","T7120001168421":"Xserver","note":{"a":[1,2.50]},"T9":3})",
         {{good, QStringLiteral("オフビート")}},
         {{other, QStringLiteral("Xserver")}},
         3,
         R"({"T1":"short","T7120001168421":"Xserver","T8110001016860":"オフビート",)"
         R"("note":{"a":[1,2.5]},"T9":3})"},
        {"a known number changes in place",
         R"({"T8110001016860":"old","zz":""})",
         {{good, QStringLiteral("new")}},
         {{good, QStringLiteral("old")}},
         1,
         R"({"T8110001016860":"new","zz":""})"},
        {"forgetting removes only that number",
         R"({"T7120001168421":"Xserver","T8110001016860":"","T8110001016860x":1})",
         {{other, std::nullopt}},
         {{other, QStringLiteral("Xserver")}},
         2,
         R"({"T8110001016860":"","T8110001016860x":1})"},
        {"empty object", "{}", {{good, QStringLiteral("A")}}, {}, 0, R"({"T8110001016860":"A"})"},
        {"not JSON", "{", {{good, QStringLiteral("A")}}, {}, 0, nullptr},
        {"an array", "[]", {{good, QStringLiteral("A")}}, {}, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString stored = QString::fromUtf8(row.stored);
        const std::optional<LearnedVendorsRead> read = readLearnedVendors(stored);
        const std::optional<QString> after = changeLearnedVendors(stored, row.changes);
        EXPECT_EQ(decodeLearnedVendors(stored), row.readable);
        if (row.after == nullptr) {
            EXPECT_FALSE(read.has_value());
            EXPECT_FALSE(after.has_value());
            continue;
        }
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->learned, row.readable);
        EXPECT_EQ(read->unreadable, row.unreadable);
        ASSERT_TRUE(after.has_value());
        // The output is compared byte for byte: keys come out sorted and numbers are rewritten, so
        // 2.50 becomes 2.5.
        EXPECT_EQ(after->toUtf8(), QByteArray(row.after));
        // What could not be read before still can't be, and nothing of it is lost.
        EXPECT_EQ(readLearnedVendors(*after)->unreadable, row.unreadable);
    }
}

// parseLearnedVendors is the strict reader: one bad member, here the short key T1, rejects the
// whole object.
TEST(LearnedVendors, strictParse_stillRefusesAFileWithAnyBadMember) {
    EXPECT_FALSE(parseLearnedVendors(QStringLiteral(R"({"T8110001016860":"a","T1":"b"})")));
    EXPECT_EQ(parseLearnedVendors(QStringLiteral(R"({"T8110001016860":"a"})")),
              (LearnedVendors{{QStringLiteral("T8110001016860"), QStringLiteral("a")}}));
}

// The only date extractDates finds is the phone number, so the proposed date comes from the era
// form 令和 8年 4月 8日, which is 20260408. No table vendor matches, and the proposed vendor is the
// company below the 御中 addressee.
TEST(Proposals, analysedTextProposesAPlausibleDateAndTheIssuer) {
    ReadingOptions options;
    options.today = QDate(2026, 12, 16);
    const ReceiptReading reading =
        analyseText(QStringLiteral("請求書\n株式会社テスト商事 御中\n株式会社オフビートワークス\n"
                                   "TEL 0256-46-8944\n令和 8年 4月 8日\n合計 ¥1,100\n"),
                    options);
    EXPECT_EQ(reading.dates, QStringList{QStringLiteral("02564689")});
    EXPECT_EQ(reading.printerLayoutDates, QStringList{QStringLiteral("20260408")});
    EXPECT_EQ(reading.proposedDate, QStringLiteral("20260408"));
    EXPECT_EQ(reading.proposedAmount, QStringLiteral("1100"));
    EXPECT_EQ(reading.vendor, QString());
    EXPECT_EQ(reading.proposedVendor, QStringLiteral("株式会社オフビートワークス"));

    // Turning inferVendor off removes both the proposed vendor and the whole candidate list.
    options.inferVendor = false;
    const ReceiptReading plain = analyseText(reading.text, options);
    EXPECT_TRUE(plain.proposedVendor.isEmpty());
    EXPECT_TRUE(plain.vendors.isEmpty());
}

}  // namespace
}  // namespace quillory::reading
