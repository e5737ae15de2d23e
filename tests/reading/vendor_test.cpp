/*
 * Checks detectVendor against a table of receipt texts. Each row pairs an input with the vendor
 * label expected back, or with an empty string when nothing should match. The rows fix how entries
 * take precedence: a specific entry beats a general one, and the entry listed first wins wherever
 * its keyword sits in the text. They also fix case-sensitivity, domain forms, full-width letters
 * and keywords broken by a line break. All rows run in one test, and a failure is tagged with the
 * row's name.
 */
#include "reading/vendor.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::reading {
namespace {

// One case: a label for failure output, the UTF-16 text given to detectVendor, and the label it
// must return. An empty expected string means no vendor is found.
struct Row {
    const char* name;
    const char16_t* input;
    const char16_t* expected;
};

// When a text holds keywords of two vendors, the expected label belongs to the entry that
// detection checks first, not to the keyword that comes earlier in the text. Reordering the
// entries inside detectVendor changes those rows.
TEST(DetectVendor, table_firstMatchingRowWins) {
    // The empty expectations are texts that must not match: a keyword in capitals, a bare brand
    // name, a keyword split by a newline, full-width letters (which detectVendor does not fold to
    // ASCII) and one brand named only as part of a web services company.
    const Row rows[] = {
        {"mobile before the general brand", u"楽天モバイル株式会社 楽天グループ", u"楽天モバイル"},
        {"mobile in latin letters", u"Rakuten Mobile, Inc.", u"楽天モバイル"},
        {"fibre service", u"楽天ひかり 月額料金", u"楽天ひかり"},
        {"fibre service in latin letters", u"Rakuten Hikari", u"楽天ひかり"},
        {"general brand", u"Rakuten Card", u"楽天"},
        {"cloud wins over play whatever the text order", u"Google Play ... Google Cloud",
         u"Google Cloud"},
        {"all caps", u"GOOGLE", u""},
        {"amazon only in web services", u"Amazon Web Services, Inc.", u""},
        {"microsoft before adobe", u"Adobe Inc Microsoft", u"Microsoft"},
        {"google before apple", u"Apple Inc / Google", u"Google"},
        {"itunes", u"iTunes K.K.", u"Apple"},
        {"chatgpt", u"ChatGPT Plus", u"OpenAI"},
        {"corporate number inside a longer digit run", u"登録番号 T71200011684219", u"Xserver"},
        {"vehicle tax notice", u"軽自動車税 納税通知書", u"自動車税"},
        {"empty text", u"", u""},
        {"japanese shop domain", u"www.Amazon.co.jp で購入", u"Amazon"},
        {"japanese shop domain lower case", u"https://www.amazon.co.jp/gp/css", u"Amazon"},
        {"japanese company name", u"アマゾンジャパン合同会社", u"Amazon"},
        {"international services", u"Amazon Services International, Inc.", u"Amazon"},
        {"international shop domain", u"https://www.amazon.com/", u"Amazon"},
        {"japanese domain in capitals", u"AMAZON.CO.JP", u""},
        {"cloud console domain", u"https://console.cloud.google.com/billing", u"Google Cloud"},
        {"store", u"Google Store のご注文", u"Google Store"},
        {"store domain", u"store.google.com", u"Google Store"},
        {"play domain", u"play.google.com/store", u"Google Play"},
        {"main domain", u"payments.google.com", u"Google"},
        {"developer program", u"Apple Developer Program メンバーシップ", u"Apple Developer"},
        {"developer domain", u"developer.apple.com/account", u"Apple Developer"},
        {"app store", u"App Store 請求書", u"App Store"},
        {"app store domain", u"apps.apple.com/jp", u"App Store"},
        {"online store", u"Apple Store 領収書", u"Apple Store"},
        {"online store domain", u"store.apple.com/jp", u"Apple Store"},
        {"apple japan", u"Apple Japan合同会社", u"Apple"},
        {"apple account", u"Apple Account", u"Apple"},
        {"bare apple", u"Apple", u""},
        {"microsoft domain", u"account.microsoft.com", u"Microsoft"},
        {"adobe", u"Adobe Systems", u"Adobe"},
        {"adobe kk", u"アドビ Adobe KK", u"Adobe"},
        {"canva", u"Canva Pro", u"Canva"},
        {"openai", u"OpenAI, LLC", u"OpenAI"},
        {"xserver in katakana", u"エックスサーバー株式会社", u"Xserver"},
        {"xserver", u"Xserver Inc.", u"Xserver"},
        {"xserver ne.jp domain", u"https://www.xserver.ne.jp/", u"Xserver"},
        {"xserver co.jp domain", u"https://secure.xserver.co.jp/", u"Xserver"},
        {"vehicle tax", u"自動車税種別割", u"自動車税"},
        {"tax notice alone", u"納税通知書", u"自動車税"},
        {"full-width letters are not normalised here", u"Ｇｏｏｇｌｅ", u""},
        {"keyword split by a line break", u"Micro\nsoft", u""},
        {"amazon wins over every later row", u"Microsoft Google 楽天 Amazon.co.jp", u"Amazon"},
    };
    for (const Row& row : rows) {
        // SCOPED_TRACE does not stop the loop, so every mismatching row in the table is reported,
        // each under its name.
        SCOPED_TRACE(row.name);
        // Both sides become QStrings. An empty literal compares equal to any empty result, so a
        // miss may come back either null or empty.
        EXPECT_EQ(detectVendor(QString::fromUtf16(row.input)), QString::fromUtf16(row.expected));
    }
}

}  // namespace
}  // namespace quillory::reading
