#include "reading/vendor.h"

#include <algorithm>
#include "reading/proposal_window.h"

namespace quillory::reading {

namespace {

// One keyword of the vendor table with the vendor it names. Rows are listed in table order,
// and each row's keywords in their own order.
struct VendorKeyword {
    QStringView vendor;
    QStringView keyword;
};

// Specific services stand before the general name of the same family, so that they win.
constexpr VendorKeyword kVendorKeywords[] = {
    {u"Amazon", u"Amazon.co.jp"},
    {u"Amazon", u"アマゾンジャパン"},
    {u"Amazon", u"amazon.co.jp"},
    {u"Amazon", u"Amazon Services International"},
    {u"Amazon", u"amazon.com"},
    {u"楽天モバイル", u"楽天モバイル"},
    {u"楽天モバイル", u"Rakuten Mobile"},
    {u"楽天ひかり", u"楽天ひかり"},
    {u"楽天ひかり", u"Rakuten Hikari"},
    {u"楽天", u"楽天"},
    {u"楽天", u"Rakuten"},
    {u"Google Cloud", u"Google Cloud"},
    {u"Google Cloud", u"console.cloud.google.com"},
    {u"Google Store", u"Google Store"},
    {u"Google Store", u"store.google.com"},
    {u"Google Play", u"Google Play"},
    {u"Google Play", u"play.google.com"},
    {u"Google", u"Google"},
    {u"Google", u"google.com"},
    {u"Apple Developer", u"Apple Developer Program"},
    {u"Apple Developer", u"developer.apple.com"},
    {u"App Store", u"App Store"},
    {u"App Store", u"apps.apple.com"},
    {u"Apple Store", u"Apple Store"},
    {u"Apple Store", u"store.apple.com"},
    {u"Apple", u"Apple Japan"},
    {u"Apple", u"Apple Inc"},
    {u"Apple", u"Apple Account"},
    {u"Apple", u"iTunes K.K."},
    {u"Microsoft", u"Microsoft"},
    {u"Microsoft", u"microsoft.com"},
    {u"Adobe", u"Adobe KK"},
    {u"Adobe", u"Adobe Inc"},
    {u"Adobe", u"Adobe"},
    {u"Canva", u"Canva"},
    {u"OpenAI", u"OpenAI"},
    {u"OpenAI", u"ChatGPT"},
    {u"Xserver", u"エックスサーバー"},
    {u"Xserver", u"Xserver"},
    {u"Xserver", u"xserver.ne.jp"},
    {u"Xserver", u"xserver.co.jp"},
    {u"Xserver", u"7120001168421"},  // the company's corporate number
    {u"自動車税", u"自動車税"},
    {u"自動車税", u"軽自動車税"},
    {u"自動車税", u"納税通知書"},
};

// Shops and services the vendor picker offers that the table has no row for; the proposal looks
// for them too, written as they print their names.
constexpr VendorKeyword kPickerVendors[] = {
    {u"ヤマト運輸", u"ヤマト運輸"},
    {u"ヨドバシ", u"ヨドバシカメラ"},
    {u"ヨドバシ", u"ヨドバシ・ドット・コム"},
    {u"ビックカメラ", u"ビックカメラ"},
    {u"ヤマダデンキ", u"ヤマダデンキ"},
    {u"ヤマダデンキ", u"ヤマダ電機"},
    {u"ケーズデンキ", u"ケーズデンキ"},
    {u"モノタロウ", u"モノタロウ"},
    {u"モノタロウ", u"MonotaRO"},
    {u"無印良品", u"無印良品"},
    {u"ASKUL", u"ASKUL"},
    {u"ASKUL", u"アスクル"},
    {u"LOHACO", u"LOHACO"},
    {u"カウネット", u"カウネット"},
    {u"Apple", u"Apple"},
    {u"Anthropic", u"Anthropic"},
    {u"GitHub", u"GitHub"},
    {u"JetBrains", u"JetBrains"},
    {u"Dropbox", u"Dropbox"},
    {u"Cloudflare", u"Cloudflare"},
    {u"DigitalOcean", u"DigitalOcean"},
    {u"さくらインターネット", u"さくらインターネット"},
    {u"ラクスル", u"ラクスル"},
    {u"Chatwork", u"Chatwork"},
};

bool isAsciiWordChar(QChar c) {
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_');
}

// Whether `keyword` stands in `text` as a word of its own: an ASCII keyword not inside a
// longer ASCII word nor after a "." of a host name ("chat.google.com" names no vendor).
bool standsAsWord(const QString& text, QStringView keyword) {
    const bool ascii =
        std::all_of(keyword.begin(), keyword.end(), [](QChar c) { return c.unicode() < 0x80; });
    for (qsizetype at = text.indexOf(keyword); at >= 0; at = text.indexOf(keyword, at + 1)) {
        if (!ascii) {
            return true;
        }
        const qsizetype end = at + keyword.size();
        const bool openBefore = at == 0 || (!isAsciiWordChar(text[at - 1]) && text[at - 1] != u'.');
        const bool openAfter = end >= text.size() || !isAsciiWordChar(text[end]);
        if (openBefore && openAfter) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString proposedTableVendor(const QString& document) {
    const QString text = proposalWindow(document);
    for (const VendorKeyword& entry : kVendorKeywords) {
        if (standsAsWord(text, entry.keyword)) {
            return entry.vendor.toString();
        }
    }
    return {};
}

QString proposedPickerVendor(const QString& document) {
    const QString text = proposalWindow(document);
    for (const VendorKeyword& entry : kPickerVendors) {
        if (standsAsWord(text, entry.keyword)) {
            return entry.vendor.toString();
        }
    }
    return {};
}

QString detectVendor(const QString& text) {
    for (const VendorKeyword& entry : kVendorKeywords) {
        if (text.contains(entry.keyword)) {
            return entry.vendor.toString();
        }
    }
    return {};
}

}  // namespace quillory::reading
