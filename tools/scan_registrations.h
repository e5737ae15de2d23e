#pragma once
// quillory-scan --registry: what the registry of invoice issuers says about the registration
// numbers a document carries, on the date the form would propose for it.

#include "reading/receipt_reading.h"
#include "registry/registry_database.h"
#include "scan_json.h"

#include <QDate>
#include <vector>

namespace quillory::scan {

// The day a document's registrations are checked on: its proposed date ("YYYYMMDD"), else
// `fallback`.
QDate registrationDay(const reading::ReceiptReading& reading, QDate fallback);

// One line per registration number found in `reading`, in the order found.
std::vector<RegistrationLine> registrationLines(registry::RegistryDatabase& registry,
                                                const reading::ReceiptReading& reading,
                                                QDate fallback);

// `reading` with the registered names of `lines` among its vendor candidates ("registry",
// after the learned ones), and the proposed vendor the first candidate again.
reading::ReceiptReading withRegisteredNames(reading::ReceiptReading reading,
                                            const std::vector<RegistrationLine>& lines);

}  // namespace quillory::scan
