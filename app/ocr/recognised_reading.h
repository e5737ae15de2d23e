#pragma once
// The receipt read from the text OCR found on a PDF's pages.

#include "reading/receipt_reading.h"

namespace quillory::ocr {

// The OCR repairs, then the analysis a text layer gets (NFKC, the ditto repair, the
// extractors); its source is Ocr. Pure: runs on a worker.
reading::ReceiptReading readRecognisedText(const QString& ocrText,
                                           const reading::ReadingOptions& options = {});

// True when the reading of a page's OCR text proposes no date or no amount: the page is worth
// a second recognition with another segmentation.
bool lacksDateOrAmount(const QString& ocrText);

}  // namespace quillory::ocr
