#include "receipt_reading.h"

#include "amounts.h"
#include "dates.h"
#include "file_name_rule.h"
#include "normalise.h"
#include "pdf_text.h"
#include "platform/errors.h"
#include "vendor.h"

#include <exception>

namespace quillory::reading {

namespace {

QString failureText(const QString& error) {
    return QStringLiteral("エラー: ") + error;
}

}  // namespace

bool hasPdfExtension(const QString& path) {
    return path.toLower().endsWith(QStringLiteral(".pdf"));
}

QString notPdfMessage(const QString& path) {
    return failureText(QStringLiteral("PDFファイルではありません (") + path + u')');
}

QString noTextNotice() {
    return QStringLiteral(
        "このPDFからはテキストを抽出できませんでした。\n\n"
        "文字が図形化(アウトライン化)されているか、\n"
        "スキャン画像のみのPDFの可能性があります。\n"
        "この場合、PDF内に文字データが存在しないため\n"
        "自動読み取りはできません。\n\n"
        "日付・金額・取引先を手入力してください。\n"
        "入力後は通常どおりリネーム・保存できます。");
}

ReceiptReading analyseText(const QString& extracted) {
    ReceiptReading reading;
    reading.text = normaliseReceiptText(extracted);
    if (trimWhiteSpace(reading.text).isEmpty()) {
        reading.state = ReadState::NoText;
        reading.shownText = noTextNotice();
        return reading;
    }
    reading.dates = extractDates(reading.text);
    reading.amounts = extractAmounts(reading.text);
    reading.vendor = detectVendor(reading.text);
    reading.state = ReadState::Read;
    reading.shownText = reading.text;
    return reading;
}

ReceiptReading readReceiptFile(const QString& path) {
    try {
        // The file's bytes are freed before the text is analysed.
        const QString extracted = extractPdfText(readWholeFile(path));
        return analyseText(extracted);
    } catch (const std::exception& error) {
        ReceiptReading failed;
        failed.state = ReadState::Failed;
        failed.shownText = failureText(platform::errorText(error));
        return failed;
    }
}

}  // namespace quillory::reading
