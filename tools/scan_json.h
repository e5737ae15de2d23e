#pragma once
// The one-line JSON record quillory-scan prints for each file.

#include "reading/receipt_reading.h"

#include <string>

namespace quillory::scan {

// {"path","state","text","dates","amounts","vendor","error"} as compact UTF-8 JSON without
// a line feed; "error" only for failed and rejected files. Unpaired UTF-16 surrogates are
// written as U+FFFD, so the output is always valid UTF-8.
std::string recordLine(const QString& path, const reading::ReceiptReading& reading);

}  // namespace quillory::scan
