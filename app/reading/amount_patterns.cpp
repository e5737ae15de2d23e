#include "reading/amount_patterns.h"

#include <array>

#include "reading/ecma_regex.h"

namespace quillory::reading {

namespace {

constexpr std::array<QStringView, kAmountPatternCount> kSources = {
    // Labelled total or billed amount, with optional colon, note in parentheses and yen sign.
    uR"((?:税込合計金額|合計金額|請求合計額|ご請求金額|ご請求額|請求額|請求金額)\s*[:：]?\s*(?:\(円\)|（円）|\(税込\)|（税込）|\(税\s*\d+%\s*を含む\)|（税\s*\d+%\s*を含む）)?\s*[¥￥\\]?\s*([\d, ]+))",
    // Plain total, not after 税, 計, 入 or "|".
    uR"((?<![税|計|入])合計\s*[¥￥\\]?\s*([\d, ]+))",
    // Amount in JPY with tax included.
    uR"(JPY\s+([\d, ]+)(?:\.\d+)?\s*税金を含む)",
    // Total with two decimals, unless a second two-decimal amount follows.
    uR"(合計\s*(?:JPY\s*)?[¥￥\\]?\s*([\d,]+)\.\d{2}(?!\s*[\d,]+\.\d{2}))",
    // Subtotal.
    uR"(小計\s*(?:\(円\)|（円）|\(税抜\)|（税抜）)?\s*[¥￥\\]?\s*([\d, ]+))",
    // Any yen amount.
    uR"([¥￥\\]\s*([\d, ]+))",
    // Tax amount, with an optional rate.
    uR"((?:消費税|税額)(?:\s*\d+(?:\.\d+)?\s*%)?\s*[¥￥\\]?\s*([\d, ]+))",
    // Amount of at least five characters before the yen unit.
    uR"((?<![\d])([\d, ]{4,}?\d)円)",
    // Dollar amount; the cents are dropped.
    uR"(\$\s*([\d, ]+?\d)(?:\.\d+)?(?!\d))",
};

// Tuned forms, in PCRE2 syntax beyond ECMAScript (possessive "*+" and "++", atomic "(?>").
// Each yields the same groups with digits as its source, in the same order; the tests compare
// the two on random receipt texts.
//
// Labels, subtotal, totals, JPY: the optional colon, note and yen sign never start with white
// space or a digit, so when the greedy white space leaves no digit for the amount, giving some
// of it back can only make the amount a run of blanks, which is dropped. The white space is
// taken possessively instead, which keeps the attempt linear.
//
// Tax: the same, except that the optional rate must be kept exactly when the literal form
// would match after it, be it only with blanks: then it never falls back to reading the rate
// itself as the amount. The look-ahead after "%" tests that (a digit or comma after the white
// space and yen sign, or a blank in either stretch of white space), and the atomic group keeps
// the decision.
//
// Amount before 円: 円 lies outside "[\d, ]", so the shortest run that ends before it is a
// whole run of those characters; a match can only start where such a run starts, which the
// look-behind now demands, and then the run is scanned once instead of once per position.
constexpr std::array<QStringView, kAmountPatternCount> kTuned = {
    uR"((?:税込合計金額|合計金額|請求合計額|ご請求金額|ご請求額|請求額|請求金額)\s*+[:：]?\s*+(?:\(円\)|（円）|\(税込\)|（税込）|\(税\s*\d+%\s*を含む\)|（税\s*\d+%\s*を含む）)?\s*+[¥￥\\]?\s*+([\d, ]+))",
    uR"((?<![税|計|入])合計\s*+[¥￥\\]?\s*+([\d, ]+))",
    uR"(JPY\s++([\d, ]+)(?:\.\d+)?\s*税金を含む)",
    uR"(合計\s*+(?:JPY\s*+)?[¥￥\\]?\s*+([\d,]+)\.\d{2}(?!\s*[\d,]+\.\d{2}))",
    uR"(小計\s*+(?:\(円\)|（円）|\(税抜\)|（税抜）)?\s*+[¥￥\\]?\s*+([\d, ]+))",
    kSources[5],
    uR"((?:消費税|税額)(?>(?:\s*\d+(?:\.\d+)?\s*%(?=\s*+(?:[¥￥\\]\s*+)?[\d,]|(?:(?! )\s)*+ |\s*+[¥￥\\](?:(?! )\s)*+ ))?)\s*+[¥￥\\]?\s*+([\d, ]+))",
    uR"((?<![\d, ])([\d, ]{4,}\d)円)",
    {},  // scanned by dollarAmountGroups
};

constexpr int kDollarPattern = 8;

bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The characters of "[\d, ]".
bool isAmountChar(QChar c) {
    return isDigit(c) || c == u',' || c == u' ';
}

// ECMAScript's "\s": white space and line terminators.
bool isEcmaSpace(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0xA0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F ||
           u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

// The first index in [from, end) that holds a digit not followed by a digit, or -1.
qsizetype firstDigitRunEnd(QStringView text, qsizetype from, qsizetype end) {
    for (qsizetype i = from; i < end; ++i) {
        if (isDigit(text[i]) && !(i + 1 < text.size() && isDigit(text[i + 1]))) {
            return i;
        }
    }
    return -1;
}

// The dollar pattern without backtracking. For each "$": "\s*" is greedy, so the amount is
// first tried right after the white space (at `w`), where it ends at the first digit that no
// digit follows. Failing that, the white space gives back one blank; giving back more changes
// nothing, since blanks hold no digit. The decimals and the look-ahead only demand that no
// digit follows the amount.
QList<QStringView> dollarAmountGroups(QStringView text) {
    QList<QStringView> groups;
    const qsizetype size = text.size();
    for (qsizetype dollar = text.indexOf(u'$'); dollar >= 0;
         dollar = text.indexOf(u'$', dollar + 1)) {
        qsizetype w = dollar + 1;
        while (w < size && isEcmaSpace(text[w])) {
            ++w;
        }
        qsizetype runEnd = w;
        while (runEnd < size && isAmountChar(text[runEnd])) {
            ++runEnd;
        }
        qsizetype start = w;
        qsizetype last = firstDigitRunEnd(text, w + 1, runEnd);
        if (last < 0 && w > dollar + 1 && text[w - 1] == u' ') {
            start = w - 1;
            last = firstDigitRunEnd(text, w, runEnd);
        }
        if (last >= 0) {
            groups.append(text.sliced(start, last - start + 1));
            dollar = last;  // the match holds no "$": the search goes on after it
        }
    }
    return groups;
}

const QRegularExpression& tunedRegex(int index) {
    static const std::array<QRegularExpression, kAmountPatternCount> kCompiled = [] {
        std::array<QRegularExpression, kAmountPatternCount> compiled;
        for (int i = 0; i < kAmountPatternCount; ++i) {
            if (!kTuned[i].isEmpty()) {
                compiled[i] = compileEcmaPattern(kTuned[i]);
            }
        }
        return compiled;
    }();
    return kCompiled[index];
}

bool holdsDigit(QStringView group) {
    for (const QChar c : group) {
        if (isDigit(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace

QStringView amountPatternSource(int index) {
    return kSources.at(index);
}

QList<QStringView> amountPatternGroups(int index, const QString& text) {
    if (index == kDollarPattern) {
        return dollarAmountGroups(text);
    }
    QList<QStringView> groups;
    forEachMatch(tunedRegex(index), text, [&](const QRegularExpressionMatch& m) {
        const QStringView group = m.capturedView(1);
        if (holdsDigit(group)) {
            groups.append(group);
        }
    });
    return groups;
}

}  // namespace quillory::reading
