#include "reading/offered_candidates.h"

#include "reading/amount_patterns.h"
#include "reading/ecma_regex.h"
#include "reading/typed_fields.h"

#include <QSet>

namespace quillory::reading {

namespace {

// The pattern whose amount stands before "円" rather than after its label.
constexpr int kAmountBeforeYenUnit = 7;

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isSeparator(QChar c) {
    return c == u',' || c == u' ';
}

QStringView trimmedOfSeparators(QStringView text) {
    while (!text.isEmpty() && isSeparator(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && isSeparator(text.back())) {
        text.chop(1);
    }
    return text;
}

// The one printed number a pattern's group stands for: the whole group when it is one,
// otherwise its blank-separated piece next to the pattern's anchor, when that is one.
QStringView printedNumberOf(QStringView group, bool anchorAfter) {
    const QStringView trimmed = trimmedOfSeparators(group);
    if (isPrintedNumber(trimmed)) {
        return trimmed;
    }
    const qsizetype blank = anchorAfter ? trimmed.lastIndexOf(u' ') : trimmed.indexOf(u' ');
    if (blank < 0) {
        return {};
    }
    const QStringView piece =
        trimmedOfSeparators(anchorAfter ? trimmed.sliced(blank + 1) : trimmed.first(blank));
    return isPrintedNumber(piece) ? piece : QStringView();
}

}  // namespace

QStringList offeredDates(const QStringList& candidates) {
    QStringList offered;
    for (const QString& candidate : candidates) {
        if (isFilingDate(candidate)) {
            offered.append(candidate);
        }
    }
    return offered;
}

bool isPrintedNumber(QStringView text) {
    if (text.isEmpty() || !isAsciiDigit(text.front())) {
        return false;
    }
    qsizetype separator = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isSeparator(text[i])) {
            separator = i;
            break;
        }
        if (!isAsciiDigit(text[i])) {
            return false;
        }
    }
    if (separator < 0) {
        return true;
    }
    // Grouped: one to three digits first, then separator and three digits, to the end.
    if (separator > 3 || (text.size() - separator) % 4 != 0) {
        return false;
    }
    const QChar kind = text[separator];
    for (qsizetype i = separator; i < text.size(); i += 4) {
        if (text[i] != kind || !isAsciiDigit(text[i + 1]) || !isAsciiDigit(text[i + 2]) ||
            !isAsciiDigit(text[i + 3])) {
            return false;
        }
    }
    return true;
}

QStringList extractAmountChoices(const QString& receiptText) {
    const QString text = withoutLoneSurrogates(receiptText);
    QStringList choices;
    QSet<QString> seen;
    for (int pattern = 0; pattern < kAmountPatternCount; ++pattern) {
        for (const QStringView group : amountPatternGroups(pattern, text)) {
            QString digits = printedNumberOf(group, pattern == kAmountBeforeYenUnit).toString();
            digits.remove(u',').remove(u' ');
            // Leading zeros go, as the extractor drops them; zero and too long are no amount.
            const QString number = amountForName(digits);
            if (number.isEmpty() || number == u'0' || number.size() > 18 || seen.contains(number)) {
                continue;
            }
            seen.insert(number);
            choices.append(number);
        }
    }
    return choices;
}

}  // namespace quillory::reading
