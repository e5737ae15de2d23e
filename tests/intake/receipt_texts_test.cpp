// The extension test, the texts the intake shows, and the analysis of an extracted buffer.
#include "reading/pdf_text.h"
#include "reading/receipt_reading.h"

#include <gtest/gtest.h>
#include <QSet>

namespace quillory::reading {
namespace {

// Only names whose last four characters are ".pdf", in any letter case, pass. A name that is just
// ".pdf" passes. Trailing blanks, full-width letters, a further extension, a missing dot or fewer
// than four characters fail.
TEST(HasPdfExtension, paths_acceptedOnlyWithPdfEndingInAnyCase) {
    struct Row {
        const char* name;
        QString path;
        bool accepted;
    };
    const Row rows[] = {
        {"lower case", QStringLiteral("/home/a/receipt.pdf"), true},
        {"upper case", QStringLiteral("/home/a/Receipt.PDF"), true},
        {"mixed case", QStringLiteral("r.PdF"), true},
        {"name is the extension", QStringLiteral(".pdf"), true},
        {"Japanese name", QStringLiteral("/受領/領収書.pdf"), true},
        {"other extension after pdf", QStringLiteral("scan.pdf.png"), false},
        {"shorter extension", QStringLiteral("a.pd"), false},
        {"no dot", QStringLiteral("receiptpdf"), false},
        {"trailing blank", QStringLiteral("receipt.pdf "), false},
        {"full-width letters", QStringLiteral("receipt.ｐｄｆ"), false},
        {"shorter than four letters", QStringLiteral("pdf"), false},
        {"empty", QString(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hasPdfExtension(row.path), row.accepted);
    }
}

// The path appears as received, even when empty, between ASCII parentheses after the message.
TEST(NotPdfMessage, path_isNamedAsReceivedInAsciiParentheses) {
    EXPECT_EQ(notPdfMessage(QStringLiteral("/tmp/Scan.pdf.png")),
              QStringLiteral("エラー: PDFファイルではありません (/tmp/Scan.pdf.png)"));
    EXPECT_EQ(notPdfMessage(QString()), QStringLiteral("エラー: PDFファイルではありません ()"));
}

TEST(NoTextNotice, notice_isSevenLinesInThreeParagraphsWithAsciiParentheses) {
    const QStringList lines = noTextNotice().split(u'\n');
    // Splitting gives nine pieces: seven text lines plus the two empty lines that separate three
    // paragraphs. Only some of the lines are checked by content.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("このPDFからはテキストを抽出できませんでした。"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("文字が図形化(アウトライン化)されているか、"));
    EXPECT_EQ(lines[6], QString());
    EXPECT_EQ(lines[8], QStringLiteral("入力後は通常どおりリネーム・保存できます。"));
}

TEST(OpenErrorMessage, everyEngineError_hasItsOwnJapaneseText) {
    const QPdfDocument::Error errors[] = {
        QPdfDocument::Error::Unknown,           QPdfDocument::Error::DataNotYetAvailable,
        QPdfDocument::Error::FileNotFound,      QPdfDocument::Error::InvalidFileFormat,
        QPdfDocument::Error::IncorrectPassword, QPdfDocument::Error::UnsupportedSecurityScheme,
    };
    // The texts seen so far. Finding one again means two errors share a text.
    QSet<QString> texts;
    for (const QPdfDocument::Error error : errors) {
        const QString text = openErrorMessage(error);
        SCOPED_TRACE(text.toStdString());
        // Every message must mention PDF, whatever the cause.
        EXPECT_TRUE(text.contains(QStringLiteral("PDF")));
        EXPECT_FALSE(texts.contains(text));
        texts.insert(text);
    }
}

TEST(AnalyseText, extractedBuffers_endInReadOrNoText) {
    struct Row {
        const char* name;
        QString extracted;
        ReadState state;
        QString text;
    };
    // A ditto mark becomes a comma only with a digit on each side, and in a chain only the first
    // one is repaired: "1〃2〃3" gives "1,2〃3". In the white-space row, the ideographic, no-break
    // and hair spaces become blanks while the separators, BOM and U+0085 stay, and the whole row
    // still counts as no text. A zero-width space counts as text.
    const Row rows[] = {
        {"full-width digits around a ditto mark", QStringLiteral("合計 １〃２３４\n"),
         ReadState::Read, QStringLiteral("合計 1,234\n")},
        {"chained ditto marks", QStringLiteral("1〃2〃3\n"), ReadState::Read,
         QStringLiteral("1,2〃3\n")},
        {"ditto mark with a digit on one side", QStringLiteral("〃1 2〃\n"), ReadState::Read,
         QStringLiteral("〃1 2〃\n")},
        {"half-width katakana and enclosed sign", QStringLiteral("ｾﾌﾞﾝ ㈱\n"), ReadState::Read,
         QStringLiteral("セブン (株)\n")},
        {"ideographic space becomes a blank", QStringLiteral("a\u3000b\n"), ReadState::Read,
         QStringLiteral("a b\n")},
        {"two empty pages", QStringLiteral("\n\n"), ReadState::NoText, QStringLiteral("\n\n")},
        {"no pages", QString(), ReadState::NoText, QString()},
        {"only white space of many kinds",
         QStringLiteral(" \t\r\n\u3000\u00A0\u2028\u2029\uFEFF\u0085\u200A\n"), ReadState::NoText,
         QStringLiteral(" \t\r\n  \u2028\u2029\uFEFF\u0085 \n")},
        {"zero-width space is not white space", QStringLiteral("\u200B\n"), ReadState::Read,
         QStringLiteral("\u200B\n")},
        {"a lone dot", QStringLiteral(".\n"), ReadState::Read, QStringLiteral(".\n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ReceiptReading reading = analyseText(row.extracted);
        EXPECT_EQ(reading.state, row.state);
        EXPECT_EQ(reading.text, row.text);
        // For Read, the shown text is the normalised text. For NoText, text still holds the
        // normalised buffer, but the notice is shown and every candidate is dropped.
        if (row.state == ReadState::Read) {
            EXPECT_EQ(reading.shownText, row.text);
        } else {
            EXPECT_EQ(reading.shownText, noTextNotice());
            EXPECT_TRUE(reading.dates.isEmpty());
            EXPECT_TRUE(reading.amounts.isEmpty());
            EXPECT_TRUE(reading.vendor.isEmpty());
        }
    }
}

TEST(AnalyseText, receiptWithoutDate_keepsAmountAndVendor) {
    // The full-width digits and full-width comma of the amount fold to 3980. With no date in the
    // text, dates stay empty while the amount and the first-line vendor are still found.
    const ReceiptReading reading = analyseText(QStringLiteral("楽天\n合計 ¥３，９８０\n"));

    EXPECT_EQ(reading.state, ReadState::Read);
    EXPECT_TRUE(reading.dates.isEmpty());
    ASSERT_FALSE(reading.amounts.isEmpty());
    EXPECT_EQ(reading.amounts.first(), QStringLiteral("3980"));
    EXPECT_EQ(reading.vendor, QStringLiteral("楽天"));
}

}  // namespace
}  // namespace quillory::reading
