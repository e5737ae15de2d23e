#include "reading/offered_candidates.h"

#include "reading/amount_patterns.h"
#include "reading/ecma_regex.h"
#include "reading/proposal_window.h"
#include "reading/typed_fields.h"

#include <QSet>
#include <algorithm>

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

namespace {

// The patterns that name the total by a label (totals, billed amounts; not the subtotal).
constexpr int kLabelledPatterns = 4;
// The JPY-suffixed amount stands after the labelled totals and before the subtotal.
constexpr int kBeforeSubtotal = 4;

// "\ 1,050,000.-" and "¥1,050,000.-": the closing ".-" marks the billed sum on a written
// invoice, so that nothing can be added after it.
const QRegularExpression& closedYenAmount() {
    static const QRegularExpression re =
        compileEcmaPattern(uR"([¥￥\\]\s*(\d{1,3}(?:,\d{3})+|\d+)\.-)");
    return re;
}

// "550000 JPY", "1,200 JPY": the currency code after the number.
const QRegularExpression& jpySuffixedAmount() {
    static const QRegularExpression re =
        compileEcmaPattern(uR"((?<![\d,.])(\d{1,3}(?:,\d{3})+|\d+)(?:\.\d+)?\s*JPY)");
    return re;
}

// A total in a foreign currency, labelled in English, German, French or Dutch and written with
// two decimals ("Total EUR 34,73", "Gesamtbetrag: 4.904,94 €", "Total $ 279.84"). The
// integer part is taken; net totals and tax totals are not totals here.
const QRegularExpression& foreignTotal() {
    static const QRegularExpression re = compileEcmaPattern(
        uR"((?<![A-Za-z])(?:Grand Total|GRAND TOTAL|Total(?! HT| ht| [Tt]ax| excl| [Nn]et| before)|TOTAL(?! HT| TAX| EXCL| NET)|Totaal(?:bedrag)?|Summe(?! netto| Netto| ohne)|SUMME|Gesamtbetrag(?! der)|Bruttosumme|Zahlbetrag|Rechnungsbetrag|Endbetrag|Betrag(?! der)|[Zz]u zahlen|ZU ZAHLEN|Somme à payer|Montant TTC|Bedrag incl(?:\.|usief) BTW|Factuur totaal|Amount [Dd]ue|AMOUNT DUE)(?![A-Za-z])[^\d\n]{0,48}?(\d{1,3}(?:[.,']\d{3})+|\d+)[.,]\d{2}(?!\d))");
    return re;
}

// The largest foreign total of `text` (its integer digits), or "": a document names its net
// and gross totals, and the gross one is the largest.
QString largestForeignTotal(const QString& text) {
    qint64 best = -1;
    forEachMatch(foreignTotal(), text, [&](const QRegularExpressionMatch& m) {
        QString digits = m.captured(1);
        digits.remove(u'.').remove(u',').remove(u'\'').remove(u' ');
        best = std::max(best, digits.toLongLong());
    });
    return best <= 0 ? QString() : QString::number(best);
}

// An amount in euros with its currency beside it ("134,99 EUR", "EUR 27,12", "€ 9,90"): on
// till receipts whose total label OCR could not read, the largest is the total paid.
const QRegularExpression& euroAmount() {
    static const QRegularExpression re = compileEcmaPattern(
        uR"((?:(?:EUR|€)[ \t]*(\d{1,3}(?:\.\d{3})+|\d+),\d{2}(?!\d))|(?:(?<![\d.,])(\d{1,3}(?:\.\d{3})+|\d+),\d{2}[ \t]*(?:EUR|€)))");
    return re;
}

QString largestEuroAmount(const QString& text) {
    qint64 best = -1;
    forEachMatch(euroAmount(), text, [&](const QRegularExpressionMatch& m) {
        QString digits = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        digits.remove(u'.');
        best = std::max(best, digits.toLongLong());
    });
    return best <= 0 ? QString() : QString::number(best);
}

// Whether some two or three of `others` add up to `total`.
bool isSumOfOthers(qint64 total, const QList<qint64>& others) {
    for (qsizetype i = 0; i < others.size(); ++i) {
        for (qsizetype j = i + 1; j < others.size(); ++j) {
            if (others[i] + others[j] == total) {
                return true;
            }
            for (qsizetype k = j + 1; k < others.size(); ++k) {
                if (others[i] + others[j] + others[k] == total) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

QString amountTheOthersAddUpTo(const QStringList& totals, const QStringList& addends) {
    // Few amounts are compared, so the search stays small on long documents.
    constexpr qsizetype kMostCompared = 32;
    QList<qint64> parts;
    for (const QString& amount : addends.first(std::min(addends.size(), kMostCompared))) {
        parts.append(amount.toLongLong());
    }
    qint64 best = -1;
    for (const QString& total : totals.first(std::min(totals.size(), kMostCompared))) {
        const qint64 value = total.toLongLong();
        QList<qint64> others = parts;
        others.removeOne(value);  // an amount is no part of itself
        if (value > best && isSumOfOthers(value, others)) {
            best = value;
        }
    }
    return best < 0 ? QString() : QString::number(best);
}

QString amountTheOthersAddUpTo(const QStringList& amounts) {
    return amountTheOthersAddUpTo(amounts, amounts);
}

QStringList extractAmountChoices(const QString& receiptText) {
    const QString text = withoutLoneSurrogates(receiptText);
    // The amounts only these proposals read are looked for on the first pages.
    const QString window = proposalWindow(text);
    QStringList choices;
    QSet<QString> seen;
    const auto add = [&](QString digits) {
        digits.remove(u',').remove(u' ');
        // Leading zeros go, as the extractor drops them; zero and too long are no amount.
        const QString number = amountForName(digits);
        if (number.isEmpty() || number == u'0' || number.size() > 18 || seen.contains(number)) {
            return false;
        }
        seen.insert(number);
        choices.append(number);
        return true;
    };
    forEachMatch(closedYenAmount(), window,
                 [&](const QRegularExpressionMatch& m) { add(m.captured(1)); });
    bool labelled = !choices.isEmpty();
    for (int pattern = 0; pattern < kAmountPatternCount; ++pattern) {
        if (pattern == kBeforeSubtotal) {
            forEachMatch(jpySuffixedAmount(), window, [&](const QRegularExpressionMatch& m) {
                labelled = add(m.captured(1)) || labelled;
            });
            const QString foreign = largestForeignTotal(window);
            labelled = (!foreign.isEmpty() && add(foreign)) || labelled;
        }
        for (const QStringView group : amountPatternGroups(pattern, text)) {
            const bool added =
                add(printedNumberOf(group, pattern == kAmountBeforeYenUnit).toString());
            labelled = labelled || (added && pattern < kLabelledPatterns);
        }
    }
    // Euros beside their currency, when no label named a total: the largest, last.
    if (!labelled) {
        add(largestEuroAmount(window));
    }
    // Labels drawn as outlines, or a total label OCR could not read, leave the values without
    // a total label: the total is then the largest amount that others add up to (subtotal and
    // tax, or the amounts per tax rate).
    if (!labelled) {
        // The parts may be any grouped number printed: a tax or a subtotal stands without a yen
        // sign or label once those are outlines or unreadable.
        static const QRegularExpression kGrouped =
            compileEcmaPattern(uR"((?<![\d,.])\d{1,3}(?:,\d{3})+(?![\d,]|\.\d))");
        QStringList parts = choices;
        forEachMatch(kGrouped, window, [&](const QRegularExpressionMatch& m) {
            const QString number = m.captured().remove(u',');
            if (!parts.contains(number)) {
                parts.append(number);
            }
        });
        const QString total = amountTheOthersAddUpTo(choices, parts);
        if (!total.isEmpty()) {
            choices.removeOne(total);
            choices.prepend(total);
        }
    }
    return choices;
}

}  // namespace quillory::reading
