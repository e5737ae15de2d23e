#include "reading/amounts.h"

#include <QSet>
#include <limits>

#include "reading/amount_patterns.h"
#include "reading/ecma_regex.h"

namespace quillory::reading {

namespace {

// The list being built and the set of texts already in it; every match's group 1 goes
// through add().
class AmountCandidates {
public:
    // Drops commas and ASCII blanks, reads the rest as a signed 64-bit decimal number and keeps
    // it when it is at least 1 and not yet listed. Empty and too-large numbers are dropped.
    void add(QStringView group) {
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        qint64 value = 0;
        bool anyDigit = false;
        for (const QChar c : group) {
            const char16_t unit = c.unicode();
            if (unit == u',' || unit == u' ') {
                continue;
            }
            if (unit < u'0' || unit > u'9') {
                return;  // not a decimal number (the patterns capture nothing else)
            }
            const int digit = unit - u'0';
            if (value > (kMax - digit) / 10) {
                return;
            }
            value = value * 10 + digit;
            anyDigit = true;
        }
        if (!anyDigit || value <= 0) {
            return;
        }
        QString text = QString::number(value);
        if (!seen_.contains(text)) {
            seen_.insert(text);
            list_.append(std::move(text));
        }
    }

    QStringList take() { return std::move(list_); }

private:
    QStringList list_;
    QSet<QString> seen_;
};

}  // namespace

QStringList extractAmounts(const QString& receiptText) {
    const QString text = withoutLoneSurrogates(receiptText);
    AmountCandidates amounts;
    for (int pattern = 0; pattern < kAmountPatternCount; ++pattern) {
        for (const QStringView group : amountPatternGroups(pattern, text)) {
            amounts.add(group);
        }
    }
    return amounts.take();
}

}  // namespace quillory::reading
