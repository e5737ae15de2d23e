// The company printed beside a registration number, proposed as the vendor before the first
// company the text names.
#include "reading/number_issuer.h"
#include "reading/receipt_reading.h"
#include "reading/vendor_candidates.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::reading {
namespace {

// Each row gives a text and the issuers numberIssuerNames must return, in text order. A company
// marked 御中 or 様 as the addressee is never returned, even when it is the only company near the
// number.
TEST(NumberIssuer, companyBesideTheNumber_neverTheAddressee_table) {
    struct Row {
        const char* kind;
        const char16_t* text;
        QStringList expected;
    };
    // The rows set the reach. The issuer may sit on the number's line before or after it, on the
    // line above or below, or above the label with three address lines in between. With five lines
    // in between, the company is out of reach. A failing check digit means there is no number and
    // so no issuer, and blanks around a name are trimmed.
    const Row rows[] = {
        {"same line as the number",
         u"株式会社ミドリ商会\n領収書\n株式会社サクラ印刷 登録番号:T8110001016860",
         {"株式会社サクラ印刷"}},
        {"same line, after the number",
         u"株式会社ミドリ商会\n登録番号 T8110001016860 株式会社サクラ印刷",
         {"株式会社サクラ印刷"}},
        {"line above the label",
         u"株式会社ミドリ商会 御中\n株式会社オフビートワークス\n登録番号:T8110001016860",
         {"株式会社オフビートワークス"}},
        {"an address block between the name and the label",
         u"請求書\n株式会社 テラ 御中\n 株式会社 ネクストビッツ \n 〒 174-0046 \n"
         u" 東京都板橋区蓮根2-27-12 \n 古谷野ビル 3F \n登録番号:T9011401005132",
         {"株式会社 ネクストビッツ"}},
        {"line below the number",
         u"登録番号\nT8110001016860\nヤマト運輸株式会社\n",
         {"ヤマト運輸株式会社"}},
        {"the label alone above the number, the name above the label",
         u"(株)サクラ印刷\n登録番号\nT8110001016860",
         {"(株)サクラ印刷"}},
        {"様 alone on the line after the customer",
         u"株式会社テスト商事\n様\n登録番号 T8110001016860\n合同会社ミナト",
         {"合同会社ミナト"}},
        {"御中 customer first, the issuer below",
         u"株式会社テスト商事 御中\n登録番号 T8110001016860\n\n株式会社オフビートワークス",
         {"株式会社オフビートワークス"}},
        {"the nearer of a name above and one below",
         u"株式会社ミドリ商会\n\n\n株式会社サクラ印刷\n登録番号 T8110001016860\n合同会社ミナト",
         {"株式会社サクラ印刷"}},
        {"two numbers, two issuers in text order",
         u"合同会社ミナト T9011401005132\n株式会社サクラ印刷 T8110001016860",
         {"合同会社ミナト", "株式会社サクラ印刷"}},
        // Rows where no issuer may be found.
        {"a wrong check digit is no number", u"株式会社サクラ印刷\n登録番号 T8110001016861", {}},
        {"only the addressee near the number",
         u"株式会社テスト商事 御中\n登録番号 T8110001016860",
         {}},
        {"the company too far above",
         u"株式会社サクラ印刷\n1\n2\n3\n4\n5\n登録番号 T8110001016860",
         {}},
        {"a number with no company", u"登録番号 T8110001016860\n合計 ¥1,100", {}},
        {"a company with no number", u"株式会社サクラ印刷\n合計 ¥1,100", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(numberIssuerNames(QString::fromUtf16(row.text)), row.expected);
    }
}

// With an empty learned set, the number's company comes first as Number and the first company in
// the text follows as Issuer. Adding a learned name for the number and a table name gives the
// order Learned, Table, Number, Issuer.
TEST(NumberIssuer, proposedBeforeTheFirstCompanyInTheText_afterLearnedAndTable) {
    // The customer's own company is printed first; the issuer stands by the number.
    const QString text = QStringLiteral(
        "株式会社ミドリ商会\n〒100-0001 東京都\nTEL 03-0000-0000\n請求書\n"
        "株式会社サクラ印刷\n登録番号 T8110001016860\n");
    const LearnedVendors none;
    using Source = VendorCandidate::Source;
    EXPECT_EQ(vendorCandidates(text, QString(), &none),
              (QList<VendorCandidate>{{QStringLiteral("株式会社サクラ印刷"), Source::Number},
                                      {QStringLiteral("株式会社ミドリ商会"), Source::Issuer}}));
    const LearnedVendors learned{{QStringLiteral("T8110001016860"), QStringLiteral("サクラ")}};
    EXPECT_EQ(vendorCandidates(text, QStringLiteral("Amazon"), &learned),
              (QList<VendorCandidate>{{QStringLiteral("サクラ"), Source::Learned},
                                      {QStringLiteral("Amazon"), Source::Table},
                                      {QStringLiteral("株式会社サクラ印刷"), Source::Number},
                                      {QStringLiteral("株式会社ミドリ商会"), Source::Issuer}}));
    // Guessing off: the number's company is a guess from the document too.
    EXPECT_TRUE(vendorCandidates(text, QString(), nullptr).isEmpty());
    EXPECT_EQ(sourceName(Source::Number), QStringLiteral("number"));

    // analyseText proposes the number's company, not the customer printed first.
    const ReceiptReading reading = analyseText(text);
    EXPECT_EQ(reading.proposedVendor, QStringLiteral("株式会社サクラ印刷"));
}

// withRegistryNames places registry names after any learned candidates and before all the rest.
TEST(RegistryVendor, theRegisteredNameComesAfterLearnedOnesAndBeforeTheRest) {
    const QString text = QStringLiteral(
        "株式会社ミドリ商会\n〒100-0001 東京都\n請求書\n"
        "株式会社サクラ印刷\n登録番号 T8110001016860\n");
    using Source = VendorCandidate::Source;
    const VendorCandidate learned{QStringLiteral("サクラ"), Source::Learned};
    const VendorCandidate table{QStringLiteral("Amazon"), Source::Table};
    const VendorCandidate number{QStringLiteral("株式会社サクラ印刷"), Source::Number};
    const VendorCandidate issuer{QStringLiteral("株式会社ミドリ商会"), Source::Issuer};
    const VendorCandidate registered{QStringLiteral("株式会社さくら印刷"), Source::Registry};
    struct Row {
        const char* kind;
        QList<VendorCandidate> candidates;
        QStringList names;
        QList<VendorCandidate> expected;
    };
    // A registry name already listed lower down is moved up and retagged Registry, with no copy
    // left behind. A name equal to a learned one keeps its Learned source. Repeated names appear
    // once, empty names are dropped, and several names keep their given order.
    const Row rows[] = {
        {"after the learned name",
         {learned, table, number},
         {registered.name},
         {learned, registered, table, number}},
        {"first when nothing was learned",
         {table, number, issuer},
         {registered.name},
         {registered, table, number, issuer}},
        {"a name offered further down moves up, once",
         {table, number, issuer},
         {number.name},
         {{number.name, Source::Registry}, table, issuer}},
        {"the same as the learned name stays learned",
         {learned, table},
         {learned.name},
         {learned, table}},
        {"several numbers in order, each name once, empty names skipped",
         {table},
         {registered.name, QString(), issuer.name, registered.name},
         {registered, {issuer.name, Source::Registry}, table}},
        {"no names change nothing", {learned, table, number}, {}, {learned, table, number}},
        {"alone", {}, {registered.name}, {registered}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(withRegistryNames(row.candidates, row.names), row.expected);
    }

    // From the text: the same order, and nothing while guessing from the document is off.
    const LearnedVendors none;
    // With a learned set, even an empty one, the registry name leads. With nullptr, guessing is
    // off: the registry name is dropped together with Number and Issuer, and only the table name
    // remains.
    EXPECT_EQ(vendorCandidates(text, QStringLiteral("Amazon"), &none, {registered.name}),
              (QList<VendorCandidate>{registered, table, number, issuer}));
    EXPECT_EQ(vendorCandidates(text, QStringLiteral("Amazon"), nullptr, {registered.name}),
              (QList<VendorCandidate>{table}));
    EXPECT_EQ(sourceName(Source::Registry), QStringLiteral("registry"));
}

}  // namespace
}  // namespace quillory::reading
