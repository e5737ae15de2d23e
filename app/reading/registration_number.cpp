#include "reading/registration_number.h"

#include "reading/ecma_regex.h"

namespace quillory::reading {

bool hasValidCheckDigit(QStringView digits) {
    if (digits.size() != 13) {
        return false;
    }
    int sum = 0;
    for (int n = 1; n <= 12; ++n) {
        const QChar c = digits[13 - n];
        if (c < u'0' || c > u'9') {
            return false;
        }
        sum += (c.unicode() - u'0') * (n % 2 == 1 ? 1 : 2);
    }
    const QChar check = digits[0];
    return check >= u'0' && check <= u'9' && check.unicode() - u'0' == 9 - sum % 9;
}

QStringList writtenRegistrationNumbers(const QString& receiptText) {
    // "T", then 13 digits with at most one blank or hyphen between two of them; no letter or
    // digit just before the T and no digit just after.
    static const QRegularExpression kNumber =
        compileEcmaPattern(uR"((?<![A-Za-z0-9])T[\s-]?(\d(?:[ \-]?\d){12})(?![ \-]?\d))");
    const QString text = withoutLoneSurrogates(receiptText);
    QStringList numbers;
    forEachMatch(kNumber, text, [&](const QRegularExpressionMatch& m) {
        QString digits = m.captured(1);
        digits.remove(u' ').remove(u'-');
        const QString number = u'T' + digits;
        if (!numbers.contains(number)) {
            numbers.append(number);
        }
    });
    return numbers;
}

QStringList registrationNumbers(const QString& receiptText) {
    QStringList numbers = writtenRegistrationNumbers(receiptText);
    numbers.removeIf(
        [](const QString& number) { return !hasValidCheckDigit(QStringView(number).sliced(1)); });
    return numbers;
}

}  // namespace quillory::reading
