/*
 * Links readings to the invoice-issuer registry. The check day is the proposed date when it parses
 * as YYYYMMDD, so "20240131" becomes 31 January, and otherwise the fallback. The registry is asked
 * about every number found, and the names of registered issuers are added back to the vendor
 * candidates.
 */
#include "scan_registrations.h"

namespace quillory::scan {

QDate registrationDay(const reading::ReceiptReading& reading, QDate fallback) {
    const QDate proposed = QDate::fromString(reading.proposedDate, QStringLiteral("yyyyMMdd"));
    return proposed.isValid() ? proposed : fallback;
}

std::vector<RegistrationLine> registrationLines(registry::RegistryDatabase& registry,
                                                const reading::ReceiptReading& reading,
                                                QDate fallback) {
    std::vector<RegistrationLine> lines;
    const QDate day = registrationDay(reading, fallback);
    for (const registry::RegistrationCheck& check :
         registry.check(reading.registrationNumbers, day)) {
        RegistrationLine line{check.number, registry::statusText(check.status), std::nullopt};
        // A deleted issuer keeps its status line but gets no name. It prints null and is not
        // offered as a vendor.
        if (check.issuer && !check.issuer->deleted) {
            line.name = check.issuer->name;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

reading::ReceiptReading withRegisteredNames(reading::ReceiptReading reading,
                                            const std::vector<RegistrationLine>& lines) {
    QStringList names;
    for (const RegistrationLine& line : lines) {
        if (line.name) {
            names.append(*line.name);
        }
    }
    // Only Read readings change; any other state comes back as given.
    if (reading.state != reading::ReadState::Read) {
        return reading;
    }
    reading.vendors = reading::withRegistryNames(reading.vendors, names);
    // The proposed vendor becomes the first candidate again, or empty when there is none.
    reading.proposedVendor = reading.vendors.isEmpty() ? QString() : reading.vendors.first().name;
    return reading;
}

}  // namespace quillory::scan
