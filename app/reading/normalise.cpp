#include "reading/normalise.h"

#include "reading/nfkc.h"

namespace quillory::reading {

namespace {

constexpr char16_t kDittoMark = u'\u3003';

bool isAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

}  // namespace

QString repairDittoMarks(const QString& text) {
    if (!text.contains(QChar(kDittoMark))) {
        return text;
    }
    // The same scan as a left-to-right search for "(\d)〃(\d)": a match resumes the search
    // after its second digit, so that digit cannot open the next match.
    QString out = text;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i + 2 < size) {
        if (isAsciiDigit(text[i]) && text[i + 1] == QChar(kDittoMark) &&
            isAsciiDigit(text[i + 2])) {
            out[i + 1] = u',';
            i += 3;
        } else {
            ++i;
        }
    }
    return out;
}

QString normaliseReceiptText(const QString& raw) {
    return repairDittoMarks(nfkcNormalised(raw));
}

}  // namespace quillory::reading
