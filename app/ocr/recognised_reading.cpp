#include "recognised_reading.h"

#include "ocr_text_repair.h"

namespace quillory::ocr {

reading::ReceiptReading readRecognisedText(const QString& ocrText,
                                           const reading::ReadingOptions& options) {
    reading::ReceiptReading reading = reading::analyseText(repairOcrText(ocrText), options);
    reading.source = reading::TextSource::Ocr;
    return reading;
}

}  // namespace quillory::ocr
