#include "reading/vendor.h"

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

}  // namespace

QString detectVendor(const QString& text) {
    for (const VendorKeyword& entry : kVendorKeywords) {
        if (text.contains(entry.keyword)) {
            return entry.vendor.toString();
        }
    }
    return {};
}

}  // namespace quillory::reading
