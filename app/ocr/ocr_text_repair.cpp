/*
 * Cleans OCR text before receipt analysis. repairOcrText NFKC-normalises it, joins blanks beside
 * Japanese, turns backslashes before digits into yen signs, closes blanks beside number
 * separators, then rewrites dot-grouped thousands with commas. Each step returns a new QString
 * that the next one reads, so their order decides what each sees.
 */
#include "ocr_text_repair.h"

#include "reading/nfkc.h"

#include <QRegularExpression>

namespace quillory::ocr {

namespace {

// Tests one UTF-16 code unit, so characters outside the BMP never count as Japanese.
bool isJapanese(char16_t c) {
    return (c >= 0x3001 && c <= 0x30FF)      // CJK symbols and punctuation, hiragana, katakana
           || (c >= 0x31F0 && c <= 0x31FF)   // katakana phonetic extensions
           || (c >= 0x3400 && c <= 0x4DBF)   // CJK extension A
           || (c >= 0x4E00 && c <= 0x9FFF)   // CJK unified ideographs
           || (c >= 0xF900 && c <= 0xFAFF);  // CJK compatibility ideographs
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Callers keep the result in a function-local static, so each pattern is compiled and optimised
// once, on first use.
QRegularExpression compiled(const char* pattern) {
    QRegularExpression re(QString::fromLatin1(pattern));
    re.optimize();
    return re;
}

}  // namespace

QString removeBlanksNextToJapanese(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = text[i].unicode();
        // Leading blanks are kept, because with nothing before them there is no left neighbour to
        // test.
        if (!isBlank(c) || out.isEmpty()) {
            out += QChar(c);
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < size && isBlank(text[end].unicode())) {
            ++end;
        }
        const char16_t before = out.back().unicode();
        // A run at the end of the text takes '\n' as its right neighbour, which is neither
        // Japanese nor a digit, so trailing blanks stay.
        const char16_t after = end < size ? text[end].unicode() : u'\n';
        // For "8 月", a digit then Japanese, the blank goes; for "1 200", digits on both sides with
        // no Japanese, it stays.
        const bool joinable = (isJapanese(before) || isDigit(before)) &&
                              (isJapanese(after) || isDigit(after)) &&
                              (isJapanese(before) || isJapanese(after));
        if (!joinable) {
            out += QStringView(text).sliced(i, end - i);
        }
        i = end;
    }
    return out;
}

QString backslashesToYen(const QString& text) {
    static const QRegularExpression backslash = compiled(R"(\\(?=[ \t]*[0-9]))");
    QString out = text;
    out.replace(backslash, QStringLiteral("\u00A5"));
    return out;
}

bool hasCommaDecimals(const QString& text) {
    // The lookahead rejects a further digit or a separator followed by a digit, so "12,50" matches
    // but "1,200" does not.
    static const QRegularExpression commaDecimal = compiled(R"([0-9],[0-9]{2}(?![0-9]|[.,][0-9]))");
    return commaDecimal.match(text).hasMatch();
}

QString dotsToThousandsCommas(const QString& text) {
    // One comma-decimal number anywhere in the text leaves every dot in it unchanged.
    if (hasCommaDecimals(text)) {
        return text;
    }
    // The lookarounds keep a match from sitting inside a longer number: "1.2345" fails the
    // lookahead after "1.234", and "2025.08.01" has no three-digit groups.
    static const QRegularExpression grouped =
        compiled(R"((?<![0-9.,])[0-9]{1,3}(?:\.[0-9]{3})+(?![0-9]|[.,][0-9]))");
    QString out = text;
    QRegularExpressionMatchIterator matches = grouped.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // A dot becomes a comma of the same length, so offsets found in `text` stay valid in
        // `out`.
        for (qsizetype i = match.capturedStart(); i < match.capturedEnd(); ++i) {
            if (out[i] == u'.') {
                out[i] = u',';
            }
        }
    }
    return out;
}

QString closeBlanksAroundSeparators(const QString& text) {
    // "2, 449": a blank after the separator, before a group of three digits.
    static const QRegularExpression spacedAfter =
        compiled(R"((?<=[0-9][,.])[ \t](?=[0-9]{3}(?![0-9])))");
    QString out = text;
    out.replace(spacedAfter, QString());
    // "225 ,00": a blank before the separator of a group of three or of the decimals.
    static const QRegularExpression spacedBefore =
        compiled(R"((?<=[0-9])[ \t](?=[,.][0-9]{2,3}(?![0-9])))");
    out.replace(spacedBefore, QString());
    return out;
}

QString repairOcrText(const QString& ocrText) {
    // NFKC runs first so that full-width digits, blanks and backslashes become the ASCII the
    // patterns match. Blanks are closed before the dots step so that "225 ,00" is already "225,00"
    // when hasCommaDecimals looks.
    const QString normalised = reading::nfkcNormalised(ocrText);
    return dotsToThousandsCommas(
        closeBlanksAroundSeparators(backslashesToYen(removeBlanksNextToJapanese(normalised))));
}

}  // namespace quillory::ocr
