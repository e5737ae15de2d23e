/*
 * Turns what a user types into the date and amount fields into values that can be filed. A typed
 * date is NFKC-normalised and stripped of blanks, then matched against one anchored pattern that
 * holds all accepted forms. It is reduced to "YYYYMMDD" and kept only if isFilingDate accepts it.
 * A text that is only a prefix of a form comes back Partial instead of Invalid. Amounts are first
 * cleaned character by character by cleanAmountEntry; amountEntryProblem then judges the cleaned
 * text, and amountForName strips its leading zeros.
 */
#include "reading/typed_fields.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>

namespace quillory::reading {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Every form a typed date may take, over the text already normalised and without blanks.
// Years, months and days are limited to their possible digits, so that a partial match means
// the text can still become a date: "2025/1" can, "2025/13" and "2101" cannot.
const QRegularExpression& dateForms() {
    // Built once, on the first call, and shared by every later call; optimize() compiles the
    // pattern up front.
    static const QRegularExpression kForms = [] {
        const QString year = QStringLiteral("(?:19\\d\\d|20\\d\\d|2100)");
        const QString month = QStringLiteral("(?:0?[1-9]|1[0-2])");
        const QString day = QStringLiteral("(?:0?[1-9]|[12]\\d|3[01])");
        // With no separators the month and day need two digits each; otherwise "2025111" could be
        // read as January 11 or November 1.
        const QString compact = year + QStringLiteral("(?:0[1-9]|1[0-2])(?:0[1-9]|[12]\\d|3[01])");
        QStringList forms{compact};
        for (const QString& separator :
             {QStringLiteral("-"), QStringLiteral("/"), QStringLiteral("\\.")}) {
            forms << year + separator + month + separator + day;
        }
        forms << year + QStringLiteral("年") + month + QStringLiteral("月") + day +
                     QStringLiteral("日");
        // The era year is "元" or 1 to 99, so any era year up to 99 matches here and only the later
        // day check limits it.
        forms << QStringLiteral("(?:令和|平成)(?:元|[1-9]\\d?)年") + month + QStringLiteral("月") +
                     day + QStringLiteral("日");
        // Anchored, so a complete match covers the whole text; a partial match then means the text
        // is a prefix of some form.
        QRegularExpression re(QRegularExpression::anchoredPattern(forms.join(u'|')));
        re.optimize();
        return re;
    }();
    return kForms;
}

// Year, month and day of a text that matched dateForms() whole, as "YYYYMMDD" (the year
// unchecked).
QString matchedDate(const QString& text) {
    QStringList runs;
    static const QRegularExpression kDigits(QStringLiteral("\\d+"));
    for (QRegularExpressionMatchIterator it = kDigits.globalMatch(text); it.hasNext();) {
        runs << it.next().captured();
    }
    int year = 0;
    int month = 0;
    int day = 0;
    // A single digit run can only be the compact form, for example "20250829" becomes 2025, 08,
    // 29.
    if (runs.size() == 1) {
        const QString& digits = runs.front();
        year = digits.first(4).toInt();
        month = digits.sliced(4, 2).toInt();
        day = digits.sliced(6, 2).toInt();
    } else {
        const bool reiwa = text.startsWith(QStringLiteral("令和"));
        const bool era = reiwa || text.startsWith(QStringLiteral("平成"));
        // "元" is year 1 and has no digits, so "1" is put first: "平成元年1月8日" gives runs 1, 1, 8,
        // which becomes 19890108.
        if (era && text.contains(QStringLiteral("元年"))) {
            runs.prepend(QStringLiteral("1"));
        }
        year = runs.value(0).toInt();
        if (era) {
            // Reiwa 7 gives 2025 and Heisei 31 gives 2019; Reiwa 99 gives 2117, which isFilingDate
            // rejects later.
            year += reiwa ? 2018 : 1988;
        }
        month = runs.value(1).toInt();
        day = runs.value(2).toInt();
    }
    return QStringLiteral("%1%2%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

// U+FF10 to U+FF19 are the full-width digits 0 to 9.
bool isFullWidthDigit(QChar c) {
    return c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19;
}

bool isDroppedFromAmount(QChar c) {
    switch (c.unicode()) {
        case u'¥':
        case u'￥':
        case u'\\':
        case u'円':
        case u',':
        case u'，':
        case u'、':
        case u' ':
        case u'\u00A0':
        case u'\u3000':
            return true;
        default:
            return false;
    }
}

}  // namespace

bool isFilingDate(QStringView yyyymmdd) {
    // The digits are checked first, because toInt would also accept a sign such as "+".
    if (yyyymmdd.size() != 8 || !std::all_of(yyyymmdd.begin(), yyyymmdd.end(), &isAsciiDigit)) {
        return false;
    }
    const int year = yyyymmdd.first(4).toInt();
    // QDate::isValid rejects days such as February 30, February 29 of a common year, and month or
    // day 0.
    return year >= kFirstFilingYear && year <= kLastFilingYear &&
           QDate::isValid(year, yyyymmdd.sliced(4, 2).toInt(), yyyymmdd.sliced(6, 2).toInt());
}

DateEntry readDateEntry(const QString& typed) {
    // NFKC makes full-width digits and signs ASCII and "㋿" "令和"; blanks (the ideographic
    // one is a blank after NFKC) may stand anywhere.
    QString text = typed.normalized(QString::NormalizationForm_KC);
    // NFKC has already turned the ideographic blank U+3000 into U+0020, so this one call removes
    // both.
    text.remove(u' ');
    if (text.isEmpty()) {
        return {};
    }
    const QRegularExpressionMatch match =
        dateForms().match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (match.hasMatch()) {
        QString date = matchedDate(text);
        if (isFilingDate(date)) {
            return {DateEntry::State::Valid, std::move(date)};
        }
        // The text has the shape of a date but names no real day in 1900 to 2100, for example
        // "2025/2/30".
        return {DateEntry::State::Invalid, {}};
    }
    if (match.hasPartialMatch()) {
        return {DateEntry::State::Partial, {}};
    }
    return {DateEntry::State::Invalid, {}};
}

QString dateEntryHint() {
    return QStringLiteral("日付は YYYYMMDD の実在する日で入力してください");
}

QString cleanAmountEntry(QStringView typed) {
    QString cleaned;
    cleaned.reserve(typed.size());
    for (const QChar c : typed) {
        if (isFullWidthDigit(c)) {
            // Full-width digit n becomes '0' + n, so "５" (U+FF15) becomes "5". There is one output
            // character per kept input character, and nothing is inserted.
            cleaned.append(QChar(char16_t(u'0' + (c.unicode() - 0xFF10))));
        } else if (!isDroppedFromAmount(c)) {
            cleaned.append(c);
        }
    }
    return cleaned;
}

QString amountEntryProblem(const QString& cleaned) {
    // An empty text passes all_of, so an empty field reports no problem.
    if (!std::all_of(cleaned.cbegin(), cleaned.cend(), &isAsciiDigit)) {
        return QStringLiteral("金額は数字のみで入力してください");
    }
    // Leading zeros do not count toward the limit: "000123" counts as 3 digits.
    if (amountForName(cleaned).size() > 18) {
        return QStringLiteral("金額は18桁までで入力してください");
    }
    return {};
}

QString amountForName(const QString& cleaned) {
    qsizetype zeros = 0;
    // The loop stops one short of the end, so "000" becomes "0", "0070" becomes "70", and "" stays
    // "".
    while (zeros + 1 < cleaned.size() && cleaned[zeros] == u'0') {
        ++zeros;
    }
    return cleaned.sliced(zeros);
}

}  // namespace quillory::reading
