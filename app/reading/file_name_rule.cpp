/*
 * Builds the name a receipt is filed under from its date, amount, vendor and optional memo, with
 * helpers that trim receipt white space and turn characters file systems refuse into full-width
 * ones.
 */
#include "file_name_rule.h"

namespace quillory::reading {

// The range 0x09 to 0x0D covers tab, line feed, vertical tab, form feed and carriage return.
bool isTrimmedSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

QString trimWhiteSpace(const QString& text) {
    // Every trimmed character lies in the BMP, so UTF-16 units can be tested one by one.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmedSpace(text[begin].unicode())) {
        ++begin;
    }
    while (end > begin && isTrimmedSpace(text[end - 1].unicode())) {
        --end;
    }
    return text.mid(begin, end - begin);
}

bool isRemovedFromMemo(QChar c) {
    switch (c.unicode()) {
        case u'\\':
        case u'/':
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            return true;
        default:
            return false;
    }
}

QChar fullWidthReserved(QChar c) {
    switch (c.unicode()) {
        case u'"':
            return u'＂';
        case u':':
            return u'：';
        case u'*':
            return u'＊';
        case u'?':
            return u'？';
        case u'<':
            return u'＜';
        case u'>':
            return u'＞';
        case u'|':
            return u'｜';
        case u'\\':
            return u'＼';
        default:
            return c;
    }
}

QString withFullWidthReserved(QString text) {
    for (QChar& c : text) {
        c = fullWidthReserved(c);
    }
    return text;
}

QString suggestedFileName(const QString& date, const QString& amount, const QString& vendor,
                          const QString& memo) {
    if (date.isEmpty() || amount.isEmpty() || vendor.isEmpty()) {
        return {};
    }
    // Conversion comes before removal, so of the removed characters only "/" can still be present:
    // memo "a/b:c" becomes "ab：c". A memo of only white space gives no memo part.
    QString cleaned = withFullWidthReserved(trimWhiteSpace(memo));
    cleaned.removeIf(&isRemovedFromMemo);
    const QString memoPart = cleaned.isEmpty() ? QString() : cleaned + u'_';
    // Date "20240315", memo "", amount "1200" and vendor "A:B" give "20240315_1200_A：B.pdf".
    return date + u'_' + memoPart + amount + u'_' + withFullWidthReserved(vendor) +
           QStringLiteral(".pdf");
}

// Only the exact text "0"; "00" or "0.0" is not zero here.
bool isAmountZero(const QString& amount) {
    return amount == QStringLiteral("0");
}

}  // namespace quillory::reading
