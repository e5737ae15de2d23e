/*
 * Reads a receipt from OCR text by repairing the text before the usual analysis, and tests whether
 * such a reading lacks a date or an amount.
 */
#include "recognised_reading.h"

#include "ocr_text_repair.h"

namespace quillory::ocr {

reading::ReceiptReading readRecognisedText(const QString& ocrText,
                                           const reading::ReadingOptions& options) {
    reading::ReceiptReading reading = reading::analyseText(repairOcrText(ocrText), options);
    reading.source = reading::TextSource::Ocr;
    return reading;
}

bool lacksDateOrAmount(const QString& ocrText) {
    reading::ReadingOptions options;
    // Only the date and the amount decide the answer, so vendor inference is left off.
    options.inferVendor = false;
    const reading::ReceiptReading reading = readRecognisedText(ocrText, options);
    return reading.proposedDate.isEmpty() || reading.proposedAmount.isEmpty();
}

}  // namespace quillory::ocr
