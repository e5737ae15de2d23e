// Which date is proposed when a document names several, and the English and European date
// forms the proposal reads. Each text stands for a kind of document.
#include "reading/date_choice.h"
#include "reading/date_mentions.h"
#include "reading/dates.h"
#include "reading/printer_layout_dates.h"
#include "reading/proposal_window.h"
#include "reading/receipt_reading.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::reading {
namespace {

// Keeps only the date string of each mention, in the order dateMentions returns them, so rows can
// compare against plain yyyymmdd lists. dayFirst is passed through unchanged; it matters only for
// forms whose two numbers could be read either way.
QStringList mentionedDates(const QString& text, bool dayFirst) {
    QStringList dates;
    for (const DateMention& mention : dateMentions(text, dayFirst)) {
        dates.append(mention.date);
    }
    return dates;
}

TEST(DateMentions, englishAndEuropeanForms_table) {
    struct Row {
        const char* name;
        const char16_t* text;
        bool dayFirst;
        QStringList expected;
    };
    // The dayFirst column is an input to dateMentions, not a result. The two slashed rows differ
    // only in it: with true, 17/02 is day then month, and with false, 02/17 is month then day, and
    // both give the same date. The German dotted row passes false yet still reads day first, so
    // that form does not follow the flag. A two-digit year is taken only beside a time or after a
    // label; the same numbers after "Art." give nothing. The first era year written as a word is
    // read here.
    const Row rows[] = {
        {"English, blank before the comma", u"Invoice Date: August 3 , 2014", false, {"20140803"}},
        {"English abbreviated", u"Date: Jan 1, 2022", false, {"20220101"}},
        {"English day first", u"16 June 2025", false, {"20250616"}},
        {"German with a dot after the day", u"Rechnungsdatum 7. Mai 2014", true, {"20140507"}},
        {"French month word", u"Facture du 02 Juillet 2015", true, {"20150702"}},
        {"Dutch month word", u"Factuurdatum: 19 april 2014", true, {"20140419"}},
        {"German dotted", u"Rechnung Nr. 471102 vom 05.03.2018", false, {"20180305"}},
        {"slashed day first", u"Date : 17/02/2020", true, {"20200217"}},
        {"slashed month first", u"Date : 02/17/2020", false, {"20200217"}},
        {"hyphenated day first", u"Invoice Date: 20-10-2015", true, {"20151020"}},
        {"till receipt, short year next to the time", u"11.04.20 09:51 Uhr", true, {"20200411"}},
        {"till receipt, short year after its label", u"Datum 11.04.20", true, {"20200411"}},
        {"Japanese forms keep their reading",
         u"2024年 1月 5日 令和元年5月1日 2024/3/15",
         false,
         {"20240105", "20190501", "20240315"}},
        // Rows where nothing may be read.
        {"short year without time or label", u"Art. 11.04.20 Stk", true, {}},
        {"a version number", u"Version 1.2.3 build 12.34.5678", true, {}},
        {"a month word without a day", u"Mai 2014", true, {}},
        {"a word that only starts like a month", u"3 Maybe, 2014 Marchand 5 2014", false, {}},
        {"no such day", u"31.02.2018 30 February 2018", true, {}},
    };
    for (const Row& row : rows) {
        // SCOPED_TRACE adds the row's name to any failure inside the loop, because all rows share
        // one test.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(mentionedDates(QString::fromUtf16(row.text), row.dayFirst), row.expected);
    }
}

// readsDayFirst weighs the numbers before the words. A first number over 12 can only be a day. A
// second number over 12 means month first, so in the second row 11/17 settles month first even
// though the text ends in French tax words. The words choose only when no number decides, and
// year-first Japanese text gives false.
TEST(DateMentions, dayFirstFromTheNumbersElseFromTheLanguage) {
    struct Row {
        const char* name;
        const char16_t* text;
        bool dayFirst;
    };
    const Row rows[] = {
        {"a first number over 12", u"Date: 31/12/2017", true},
        {"a second number over 12", u"Invoice Date 11/03/2017 paid 11/17/2017 TVA FR", false},
        {"French words, no telling number", u"Date de facture 05/11/2017 TVA 20%", true},
        {"German words", u"Rechnung 05/11/2017 MwSt", true},
        {"English words", u"Invoice 05/11/2017 Total", false},
        {"Japanese", u"請求日 2025/08/29", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readsDayFirst(QString::fromUtf16(row.text)), row.dayFirst);
    }
}

// The proposal as the reading makes it: the candidates of both extractors, then the choice.
QString proposalFor(const QString& text) {
    // The order matters: extractDates' candidates lead and the printer-layout candidates follow.
    // When no label sets a date apart, the earlier candidate is proposed, as the unlabelled rows
    // below expect. The fixed date means every run passes the choice the same value, not the real
    // current day.
    const QStringList dates = extractDates(text);
    return proposedDateIn(text, dates + extractPrinterLayoutDates(text, dates),
                          QDate(2026, 12, 16));
}

TEST(DateChoice, labelledIssueDateBeforePlainBeforeDue_table) {
    struct Row {
        const char* kind;
        const char16_t* text;
        const char* expected;
    };
    // The rows rank a date labelled as the issue, billing, transaction or receipt day above an
    // unlabelled one. They rank an unlabelled date above a due, payment or validity date, wherever
    // each stands in the text. In the table row the expected date is the one under the issue label
    // on the line below. The timestamp repeated in each browser page header, or standing beside a
    // link on the last line, is passed over for the body's date. In "no labels" the Japanese-unit
    // date wins although written second, because extractDates lists that pattern first.
    const Row rows[] = {
        {"invoice with the due date first", u"お支払期限: 2025/09/30\n請求日: 2025/08/29\n",
         "20250829"},
        {"payment day beside the transaction day", u"支払日 2025年9月30日\n取引日 2025年8月29日",
         "20250829"},
        {"receipt with its issue day after a validity", u"有効期限 2025/12/31\n領収日 2025/10/01",
         "20251001"},
        {"table: header row of labels over a row of dates",
         u"お支払期限   発行日\n2025/02/28   2025/01/10\n", "20250110"},
        {"browser print header on every page",
         u"2026/02/02 12:41  ご注文の詳細\n明細\n2026/02/02 12:41  ご注文の詳細\n"
         u"2026年1月20日\n1/2\n",
         "20260120"},
        {"browser footer on the last line",
         u"ご利用日 2025年5月1日\nhttps://example.jp 2026/02/02 12:41", "20250501"},
        {"English due date first", u"Due Date: 04/04/2023\nInvoice Date: 03/20/2023", "20230320"},
        {"order date before the invoice date", u"Order Date: 15-10-2015\nInvoice Date: 20-10-2015",
         "20151020"},
        {"form version in the header",
         u"Stylesheet-Version: 2.0 vom 18.10.2018\nHandelsrechnung Nr. 471102 vom 05.03.2018",
         "20180305"},
        {"French invoice, day first and a payment line",
         u"Virement 05/11/2017\nDate de facture 13/11/2017\nDate d'échéance 13/12/2017\nTVA",
         "20171113"},
        {"French date limit",
         u"Date limite de paiement le 05 Juillet 2015\nFacture du 02 Juillet 2015", "20150702"},
        // Without labels the former order stands: the first extractor's forms first.
        {"no labels", u"2025/03/01 2025年2月1日", "20250201"},
        {"a plain date before a due one", u"2025/03/01\nお支払期限 2025/04/30", "20250301"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(proposalFor(QString::fromUtf16(row.text)), QString::fromUtf8(row.expected));
    }
}

// The same text is read two ways. extractDates alone takes 05/11 month first. datesByRole rereads
// the candidates with the document's day-first reading, which the French words decide, and so
// swaps day and month.
TEST(DateChoice, monthFirstReadingsGiveWayInADayFirstDocument) {
    const QString text = QStringLiteral("Facture\nDate 05/11/2017\nTVA 20%");
    EXPECT_EQ(extractDates(text), QStringList{QStringLiteral("20170511")});
    EXPECT_EQ(datesByRole(text, extractDates(text)), QStringList{QStringLiteral("20171105")});
}

TEST(DateChoice, analysedInvoiceProposesItsIssueDate) {
    ReadingOptions options;
    options.today = QDate(2026, 12, 16);
    const ReceiptReading reading =
        analyseText(QStringLiteral("請求書\n株式会社テスト商事 御中\nお支払期限 2025年9月30日\n"
                                   "請求日 2025年8月29日\nご請求金額 825,000 円\n"),
                    options);
    // reading.dates keeps the candidates in text order, with the due date first. proposedDate
    // passes it over for the labelled billing date, so the list's first entry and the proposal
    // differ.
    EXPECT_EQ(reading.dates, (QStringList{QStringLiteral("20250930"), QStringLiteral("20250829")}));
    EXPECT_EQ(reading.proposedDate, QStringLiteral("20250829"));
}

// A text shorter than kProposalWindow comes back whole. A longer one is cut at the end of the last
// full line that fits, so the window is at most the limit, longer than the limit minus one line,
// and ends in a line break.
TEST(ProposalWindow, firstPagesOnly_cutAfterALineAndNeverInsideAPair) {
    const QString shortText = QStringLiteral("請求日 2025/08/29\n");
    EXPECT_EQ(proposalWindow(shortText), shortText);

    const QString line = QStringLiteral("明細 ¥1,000\n");
    QString longText;
    // Building to twice the limit makes sure a cut has to happen.
    while (longText.size() < 2 * kProposalWindow) {
        longText += line;
    }
    const QString window = proposalWindow(longText);
    EXPECT_LE(window.size(), kProposalWindow);
    EXPECT_GT(window.size(), kProposalWindow - line.size());
    EXPECT_TRUE(window.endsWith(u'\n'));

    // One line without breaks: cut at the limit, before a pair that would be split.
    QString oneLine(kProposalWindow - 1, u'a');
    // This character lies outside the Basic Multilingual Plane and takes two UTF-16 units, at
    // positions limit-1 and limit. A cut at the limit would keep only its high half, so the
    // expected size of limit-1 shows the cut moving before the pair.
    oneLine += QString::fromUtf16(u"\U0001F4C4");
    oneLine += QString(100, u'b');
    EXPECT_EQ(proposalWindow(oneLine).size(), kProposalWindow - 1);
}

TEST(DateChoice, aLongDocumentIsWeighedOnItsFirstPages) {
    // A statement of many pages: the issue date on the first, due dates on every later one.
    QString text = QStringLiteral("お支払期限 2025年9月30日\n請求日 2025年8月29日\n");
    // Growing the text to three windows puts most of the repeated detail lines, each with its own
    // date, beyond what proposalWindow keeps. The labelled billing date on the first lines must
    // still be proposed.
    while (text.size() < 3 * kProposalWindow) {
        text += QStringLiteral("明細 2025年7月1日 ご利用分 ¥1,000\n");
    }
    EXPECT_EQ(proposalFor(text), QStringLiteral("20250829"));
}

}  // namespace
}  // namespace quillory::reading
