#pragma once
// Qualified-invoice registration numbers: "T" and a 13-digit corporate number whose first
// digit checks the other twelve.

#include <QString>
#include <QStringList>

namespace quillory::reading {

// True when `digits` is 13 ASCII digits whose first is 9 − (Σ Pn·Qn mod 9), Pn being the
// n-th of the other twelve counted from the right and Qn 1 for odd n, 2 for even n.
bool hasValidCheckDigit(QStringView digits);

// The registration numbers in `text` with a valid check digit, as "T" and 13 digits without
// separators, in text order, each once. Written with blanks or hyphens between the digits
// ("T8-1100-0101-6860") is accepted; a longer run of digits is not a number.
QStringList registrationNumbers(const QString& text);

// Every registration number written in `text` as above, whatever its check digit: what a
// misprinted or misread number is told apart by.
QStringList writtenRegistrationNumbers(const QString& text);

}  // namespace quillory::reading
