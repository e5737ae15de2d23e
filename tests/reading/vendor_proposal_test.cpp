// Which vendor is proposed: the issuers of English and European invoices, a customer named
// first, the letterhead, the vendor table's keywords as words, and the picker's shops.
#include "reading/issuer.h"
#include "reading/latin_issuer.h"
#include "reading/receipt_reading.h"
#include "reading/vendor.h"
#include "reading/vendor_candidates.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::reading {
namespace {

// latinIssuerNames returns names that end in a company form such as GmbH, Ltd., B.V., SARL or LLC,
// ordered by how often each is named. So in the first row the twice-named GmbH issuer comes before
// the once-named AG customer.
TEST(LatinIssuer, namesWithCompanyForms_mostNamedFirst_table) {
    struct Row {
        const char* kind;
        const char16_t* text;
        // Empty where no issuer may be found: a customer under "Bill to:", a bare form, a word
        // that only begins like a form ("Ltdx"), or Japanese text.
        QStringList expected;
    };
    // A name after ATTN or under a buyer heading is left out even when it is repeated. Labels such
    // as "Sold By :" are cut from the front, and the comma before "Inc." is dropped. Lower- and
    // upper-case forms are accepted and returned as written.
    const Row rows[] = {
        {"German invoice: letterhead and footer name the issuer, the customer once",
         u"Kunden AG Mitte\nHetzner Online GmbH • Industriestr. 25 • 91710 Gunzenhausen\n"
         u"Rechnung R0005532486\nHetzner Online GmbH  Registergericht Ansbach",
         {"Hetzner Online GmbH", "Kunden AG"}},
        {"customer after ATTN is left out",
         u"ATTN: iViveLabs Limited\nService Provider: Amazon Web Services, Inc.\n"
         u"All AWS Services are sold by Amazon Web Services, Inc.",
         {"Amazon Web Services Inc."}},
        {"label before the name is not part of it",
         u"Sold By : WS Retail Services Pvt. Ltd., Warehouse Address: Bangalore",
         {"WS Retail Services Pvt. Ltd."}},
        {"Dutch letterhead in a column",
         u"FACTUUR.                Coolblue B.V.\nWeena 664",
         {"Coolblue B.V."}},
        {"French company", u"Au bon moulin SARL - 1242 chemin de l'olive", {"Au bon moulin SARL"}},
        {"lower-case form", u"bol.com b.v.\nPapendorpseweg 100", {"bol.com b.v."}},
        {"US company", u"Acme Widgets LLC\n100 Main St", {"Acme Widgets LLC"}},
        {"seller and buyer blocks under headings, the buyer named again",
         u"Verkäufer:\nNummer : 1\nGlobal Supplies Ltd.\nKäufer:\nNummer : 2\n"
         u"Metallbau Leipzig GmbH & Co. KG\nMetallbau Leipzig GmbH & Co. KG",
         {"Global Supplies Ltd."}},
        {"upper-case form", u"MUSTERLIEFERANT GMBH   Beleg-Nr : R1", {"MUSTERLIEFERANT GMBH"}},
        // Rows where no issuer may be found.
        {"billing block left out", u"Bill to: Kumo Coffee Ltd.\nInvoice", {}},
        {"a form alone", u"GmbH\nLtd.", {}},
        {"a word that only starts like a form", u"Agenda Income Ltdx", {}},
        {"Japanese text", u"株式会社オフビートワークス\n合計 ¥1,100", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(latinIssuerNames(QString::fromUtf16(row.text)), row.expected);
    }
}

// issuerNames leaves out a name whose 御中 or 様 mark stands on a later line, even after a blank
// line. Names followed by contact details (an address, a TEL line or a registration number) are
// listed first.
TEST(Issuer, customerWhoseMarkStandsOnTheNextLineAndTheLetterheadFirst) {
    struct Row {
        const char* kind;
        const char16_t* text;
        // The last row shows that 様式 after a name is not taken as the 様 mark.
        QStringList expected;
    };
    const Row rows[] = {
        {"御中 on the line after the customer's name",
         u"株式会社テスト商事\n御中\n株式会社オフビートワークス",
         {"株式会社オフビートワークス"}},
        {"様 after a blank line", u"有限会社ヤマダ\n\n 様 \n合同会社ミナト", {"合同会社ミナト"}},
        {"the letterhead with contact details comes first",
         u"株式会社リストメイク\n東京都 出得太\n株式会社ラベルメイク\n大阪府大阪1-2-3\n"
         u"TEL 000-000-0000",
         {"株式会社ラベルメイク", "株式会社リストメイク"}},
        {"registration number counts as contact",
         u"株式会社ミドリ商会\n\n\n\n\n\n\n株式会社サクラ印刷\n登録番号：T8110001016860",
         {"株式会社サクラ印刷", "株式会社ミドリ商会"}},
        {"a name followed by its own 様式 is kept",
         u"合名会社ヤマダ\n様式第1号",
         {"合名会社ヤマダ"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(issuerNames(QString::fromUtf16(row.text)), row.expected);
    }
}

// Keywords match only as whole words. A bare domain after a label matches. A host name inside a
// link, a longer word that begins with a keyword, or a keyword inside a word does not. The table
// and the picker's shop list are checked separately, and one row matches both.
TEST(TableVendor, keywordsAsWords_notInsideHostNames_table) {
    struct Row {
        const char16_t* text;
        const char* table;
        const char* picker;
    };
    const Row rows[] = {
        {u"Google LLC\n1600 Amphitheatre Parkway", "Google", ""},
        {u"お問い合わせ: https://chat.google.com/room/abc", "", ""},
        {u"請求元 google.com", "Google", ""},
        {u"Googleplex", "", ""},
        {u"Amazon.co.jp 注文番号", "Amazon", ""},
        {u"楽天カード株式会社", "楽天", ""},
        {u"ヤマト運輸株式会社 宅急便", "", "ヤマト運輸"},
        {u"ヨドバシカメラ マルチメディア梅田", "", "ヨドバシ"},
        {u"ASKUL 明細", "", "ASKUL"},
        {u"MASKULINE", "", ""},
        {u"Apple Inc.", "Apple", "Apple"},
        {u"pineapple juice", "", ""},
    };
    for (const Row& row : rows) {
        const QString text = QString::fromUtf16(row.text);
        // The rows have no names, so the trace shows the text itself.
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(proposedTableVendor(text), QString::fromUtf8(row.table));
        EXPECT_EQ(proposedPickerVendor(text), QString::fromUtf8(row.picker));
    }
}

// vendorCandidates puts the table vendor passed in first, then the Japanese issuer, then the Latin
// issuer, and the picker's shop last. Each is tagged with its source, and the shop carries
// Source::Table.
TEST(VendorCandidates, tableThenIssuersThenForeignIssuersThenPickerShops) {
    const QString text = QStringLiteral(
        "ヤマト運輸 着払い\n株式会社ミドリ商会\nTEL 03-0000-0000\nMidori Trading Ltd.");
    // Guessing stays on with an empty LearnedVendors. Only a null pointer turns it off, as the
    // second call shows.
    const LearnedVendors none;
    using Source = VendorCandidate::Source;
    EXPECT_EQ(vendorCandidates(text, QStringLiteral("Amazon"), &none),
              (QList<VendorCandidate>{{QStringLiteral("Amazon"), Source::Table},
                                      {QStringLiteral("株式会社ミドリ商会"), Source::Issuer},
                                      {QStringLiteral("Midori Trading Ltd."), Source::Issuer},
                                      {QStringLiteral("ヤマト運輸"), Source::Table}}));
    // With guessing off, only the table's vendor is given.
    EXPECT_EQ(vendorCandidates(text, QStringLiteral("Amazon"), nullptr),
              (QList<VendorCandidate>{{QStringLiteral("Amazon"), Source::Table}}));
}

// Full analysis of an English invoice: the billed customer is skipped and the twice-named Inc.
// issuer is proposed. reading.vendor is checked separately from the proposal.
TEST(VendorProposal, analysedEnglishInvoiceProposesItsIssuer) {
    ReadingOptions options;
    // today is fixed so that the reading does not depend on when the test runs.
    options.today = QDate(2026, 12, 16);
    const ReceiptReading reading = analyseText(
        QStringLiteral("Invoice\nBill to: Kumo Coffee Ltd.\nInvoice Date: August 3 , 2014\n"
                       "Visit https://chat.google.com for help\nTotal $ 279.84\n"
                       "Northwind Traders Inc. · 1 Harbour Road\nNorthwind Traders Inc.\n"),
        options);
    // The extractor's own table still finds the host name; the proposal does not take it.
    EXPECT_EQ(reading.vendor, QStringLiteral("Google"));
    EXPECT_EQ(reading.proposedVendor, QStringLiteral("Northwind Traders Inc."));
    // "August 3 , 2014", with a blank before the comma, is read as 20140803.
    EXPECT_EQ(reading.proposedDate, QStringLiteral("20140803"));
    // Only whole units are proposed: "$ 279.84" gives 279, without the cents.
    EXPECT_EQ(reading.proposedAmount, QStringLiteral("279"));
}

}  // namespace
}  // namespace quillory::reading
