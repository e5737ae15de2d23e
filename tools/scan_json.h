#pragma once
// The one-line JSON record quillory-scan prints for each file.

#include "reading/receipt_reading.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace quillory::scan {

// Writes {"path","state","text","dates","amounts","vendor","proposed","vendors","moreDates",
// "source","amountChoices","taxes","error"} as compact UTF-8 JSON and a line feed to `out`;
// "taxes" the tax per rate, a list of {"rate","base","tax"} (null for a figure not printed,
// "included":true when the base includes the tax); "proposed"
// is {"date","amount","vendor"}, "vendors" a list of {"name","from"}; "source" is "text" or
// "ocr" (the text was recognised from the page images); "amountChoices" the amounts the form
// offers; "error" only for failed and rejected files.
// Characters outside ASCII are written as UTF-8, unpaired UTF-16 surrogates as U+FFFD, so the
// output is always valid. Streams through a small buffer: a large text is never copied whole.
// False when writing failed.
// With `registrations`, the record also carries "registrations": a list of {"number","status",
// "name"}, name null when the number is not in the registry.
struct RegistrationLine {
    QString number;
    QString status;
    std::optional<QString> name;
};
bool writeRecord(std::FILE* out, const QString& path, const reading::ReceiptReading& reading,
                 const std::optional<std::vector<RegistrationLine>>& registrations = std::nullopt);

}  // namespace quillory::scan
