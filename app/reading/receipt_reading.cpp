/*
 * Turns one receipt into a ReceiptReading. readReceiptFile reads the file's bytes, extracts the
 * page text through the PDF engine and normalises it; analyseText normalises a text that was
 * already extracted. Both then pass through analyseNormalised, which either marks a blank text
 * NoText or runs the date, amount, vendor, registration-number and tax readers on it. Any
 * std::exception on the file path becomes a Failed reading whose shown text starts with "エラー: ".
 */
#include "receipt_reading.h"

#include "amounts.h"
#include "date_choice.h"
#include "date_proposal.h"
#include "dates.h"
#include "file_name_rule.h"
#include "normalise.h"
#include "offered_candidates.h"
#include "pdf_text.h"
#include "platform/errors.h"
#include "printer_layout_dates.h"
#include "registration_number.h"
#include "vendor.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace quillory::reading {

QString failureText(const QString& error) {
    return QStringLiteral("エラー: ") + error;
}

ReceiptReading failedReading(const std::exception& error) {
    ReceiptReading failed;
    failed.state = ReadState::Failed;
    failed.shownText = failureText(platform::errorText(error));
    // Only the exception's dynamic type sets passwordRequired; the message text is not tested.
    failed.passwordRequired = dynamic_cast<const PasswordRequiredError*>(&error) != nullptr;
    return failed;
}

namespace {

// The same as trimWhiteSpace(text).isEmpty() without copying a large text.
bool isBlank(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return isTrimmedSpace(c.unicode()); });
}

// The no-text test, the candidates and the proposals for a text already normalised and
// repaired.
ReceiptReading analyseNormalised(QString normalised, const ReadingOptions& options) {
    ReceiptReading reading;
    reading.text = std::move(normalised);
    // The no-text test uses the characters isTrimmedSpace accepts. A text of line feeds alone is
    // therefore NoText, which is what a document whose pages have no text yields.
    if (isBlank(reading.text)) {
        reading.state = ReadState::NoText;
        reading.shownText = noTextNotice();
        return reading;
    }
    reading.dates = extractDates(reading.text);
    reading.amounts = extractAmounts(reading.text);
    reading.vendor = detectVendor(reading.text);
    // The first extractor's dates are passed as known. A date found in both forms therefore stays
    // only in `dates`, and the proposal searches `dates` first.
    reading.printerLayoutDates = extractPrinterLayoutDates(reading.text, reading.dates);
    reading.proposedDate =
        proposedDateIn(reading.text, reading.dates + reading.printerLayoutDates, options.today);
    reading.amountChoices = extractAmountChoices(reading.text);
    // value(0) gives "" when there is no choice.
    reading.proposedAmount = reading.amountChoices.value(0);
    reading.vendors = vendorCandidates(reading.text, proposedTableVendor(reading.text),
                                       options.inferVendor ? &options.learned : nullptr);
    reading.proposedVendor = reading.vendors.isEmpty() ? QString() : reading.vendors[0].name;
    reading.registrationNumbers = registrationNumbers(reading.text);
    bool isAmount = false;
    // When the proposed amount is "" or does not parse, readTaxes gets no total, so no SumOffTotal
    // finding can arise.
    const qint64 total = reading.proposedAmount.toLongLong(&isAmount);
    reading.taxes = readTaxes(reading.text, isAmount ? std::optional<qint64>(total) : std::nullopt);
    reading.state = ReadState::Read;
    reading.shownText = reading.text;
    return reading;
}

}  // namespace

bool hasPdfExtension(const QString& path) {
    // Lowering the whole path makes the test case-insensitive: "SCAN.PDF" passes, "scan.pdf.bak"
    // does not.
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

ReceiptReading analyseText(const QString& extracted, const ReadingOptions& options) {
    return analyseNormalised(normaliseReceiptText(extracted), options);
}

ReceiptReading readReceiptFile(const QString& path, const QString& password,
                               const ReadingOptions& options) {
    try {
        // The file's bytes are freed once the pages are read, and the raw text once it is
        // normalised: a large document is held in memory about twice at most.
        QString normalised;
        {
            const QString extracted = extractPdfText(readWholeFile(path), password);
            normalised = normaliseReceiptText(extracted);
        }
        return analyseNormalised(std::move(normalised), options);
    } catch (const std::exception& error) {
        // The caller gets a Failed result instead of the exception.
        return failedReading(error);
    }
}

}  // namespace quillory::reading
