/*
 * Finds every date written in a receipt text by running seven patterns over it, after lone
 * surrogates are replaced so match positions still index the caller's text. Each match becomes
 * "YYYYMMDD" through dateText and is kept only when isRealDate accepts it; all findings are then
 * sorted by position and overlapping ones are thinned to the longest. readsDayFirst weighs the
 * same numeric forms on its own, and dateMentions takes such a verdict as `dayFirst`, which
 * affects only slashed and hyphenated numeric dates.
 */
#include "reading/date_mentions.h"

#include "reading/date_proposal.h"
#include "reading/ecma_regex.h"

#include <algorithm>
#include <array>

namespace quillory::reading {

namespace {

struct MonthName {
    QStringView name;
    int month;
};

// Month names and their usual abbreviations in English, German, French and Dutch, compared
// case-insensitively; "Mai", "mei", "mars" and so on name one month in every language here.
constexpr MonthName kMonthNames[] = {
    {u"january", 1},   {u"jan", 1},       {u"januar", 1},    {u"janvier", 1},   {u"januari", 1},
    {u"jänner", 1},    {u"february", 2},  {u"feb", 2},       {u"februar", 2},   {u"février", 2},
    {u"fevrier", 2},   {u"februari", 2},  {u"march", 3},     {u"mar", 3},       {u"märz", 3},
    {u"maerz", 3},     {u"mars", 3},      {u"maart", 3},     {u"april", 4},     {u"apr", 4},
    {u"avril", 4},     {u"may", 5},       {u"mai", 5},       {u"mei", 5},       {u"june", 6},
    {u"jun", 6},       {u"juni", 6},      {u"juin", 6},      {u"july", 7},      {u"jul", 7},
    {u"juli", 7},      {u"juillet", 7},   {u"august", 8},    {u"aug", 8},       {u"août", 8},
    {u"aout", 8},      {u"augustus", 8},  {u"september", 9}, {u"sep", 9},       {u"sept", 9},
    {u"septembre", 9}, {u"october", 10},  {u"oct", 10},      {u"oktober", 10},  {u"okt", 10},
    {u"octobre", 10},  {u"november", 11}, {u"nov", 11},      {u"novembre", 11}, {u"december", 12},
    {u"dec", 12},      {u"dezember", 12}, {u"dez", 12},      {u"décembre", 12}, {u"decembre", 12},
};

// Strips one trailing dot so "Aug." and "Sept." match, then searches the table in order; 0 means
// no month, which lets the word patterns drop shapes like "Total 5, 2024".
int monthOf(QStringView word) {
    QStringView name = word;
    if (name.endsWith(u'.')) {
        name.chop(1);
    }
    for (const MonthName& entry : kMonthNames) {
        if (name.compare(entry.name, Qt::CaseInsensitive) == 0) {
            return entry.month;
        }
    }
    return 0;
}

// Pads each part with zeros: (2024, 3, 5) gives "20240305".
QString dateText(int year, int month, int day) {
    return QStringLiteral("%1%2%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

// Only the two eras the pattern admits arrive here: 令和 N is 2018 + N and 平成 N is 1988 + N, so 令和5
// gives 2023 and 平成31 gives 2019.
int eraOffset(QStringView era) {
    return era == u"令和" ? 2018 : 1988;
}

// The four alternatives fill group pairs 2–3, 4–5, 6–7 and 8–9; the lookbehind keeps the year from
// starting inside a longer number or after a dot, and the lookaheads keep the day from being the
// front of a longer number.
const QRegularExpression& yearFirst() {
    // 2024年3月15日, 2024-03-15, 2024/3/15, 2024.03.15, with blanks around the units.
    static const QRegularExpression re = compileEcmaPattern(
        uR"((?<![\d.])(\d{4})(?:\s*年\s*(\d{1,2})\s*月\s*(\d{1,2})\s*日|-(\d{1,2})-(\d{1,2})(?!\d)|/(\d{1,2})/(\d{1,2})(?!\d)|\.(\d{1,2})\.(\d{1,2})(?![\d.])))");
    return re;
}

// Group 2 is the era year, where 元 stands for the first year.
const QRegularExpression& eraDates() {
    static const QRegularExpression re =
        compileEcmaPattern(uR"((令和|平成)\s*(\d{1,2}|元)\s*年\s*(\d{1,2})\s*月\s*(\d{1,2})\s*日)");
    return re;
}

// Group 2 is the separator and `\2` demands the same one again, so "17/02-2020" does not match.
const QRegularExpression& numericYearLast() {
    // 17/02/2020, 8-9-2022, 05.03.2018 (the dotted form is day first wherever it is written).
    static const QRegularExpression re =
        compileEcmaPattern(uR"((?<![\d./-])(\d{1,2})([./-])(\d{1,2})\2(\d{4})(?![\d]))");
    return re;
}

// Group 1 admits any word of three to nine letters; monthOf decides afterwards whether it names a
// month.
const QRegularExpression& monthWordFirst() {
    // August 3, 2014; August 3 , 2014; Jan 1, 2022.
    static const QRegularExpression re = compileEcmaPattern(
        uR"((?<![A-Za-zÀ-ÿ])([A-Za-zÀ-ÿ]{3,9}\.?)[ \t]+(\d{1,2})(?:st|nd|rd|th)?[ \t]*,[ \t]*(\d{4})(?!\d))");
    return re;
}

const QRegularExpression& dayFirstWord() {
    // 7. Mai 2014; 02 Juillet 2015; 16 June 2025; 19 april 2014; 1er mars 2020.
    static const QRegularExpression re = compileEcmaPattern(
        uR"((?<![\d.])(\d{1,2})(?:\.|er|st|nd|rd|th)?[ \t]+([A-Za-zÀ-ÿ]{3,9}\.?),?[ \t]+(\d{4})(?!\d))");
    return re;
}

// A dotted date with a two-digit year, as till receipts print it: only next to its time of day
// ("11.04.20 09:51") or after a date label ("Datum 11.04.20").
const QRegularExpression& shortYearDotted() {
    // Groups: 1 day, 2 month, 3 two-digit year, 4 the time; label and time are both optional here,
    // and dateMentions drops matches with neither.
    static const QRegularExpression re = compileEcmaPattern(
        uR"((?:(?:Datum|DATUM|Date|DATE)[ \t:]*)?(?<![\d.])(\d{1,2})\.(\d{1,2})\.(\d{2})(?![\d.])([ \t]+\d{1,2}:\d{2})?)");
    return re;
}

// Words that only European-language invoices use; their presence makes "NN/NN/YYYY" day first.
bool soundsEuropean(const QString& text) {
    static const QRegularExpression re = compileEcmaPattern(
        uR"(\b(?:Rechnung|Datum|MwSt|USt|Betrag|Summe|Facture|facture|TVA|Montant|Factuur|factuur|BTW|Totaal|Bedrag|Fecha|Factura|IVA|Fattura|Importe)\b)");
    return re.match(text).hasMatch();
}

}  // namespace

// Dotted dates are skipped because dateMentions reads them day first whatever this returns.
// "17/02/2020" sets firstIsDay and "02/17/2020" sets secondIsDay; when both kinds or neither
// appear, the flags are equal and the language words decide.
bool readsDayFirst(const QString& receiptText) {
    const QString text = withoutLoneSurrogates(receiptText);
    bool firstIsDay = false;
    bool secondIsDay = false;
    forEachMatch(numericYearLast(), text, [&](const QRegularExpressionMatch& m) {
        if (m.capturedView(2) == u".") {
            return;
        }
        const int first = m.capturedView(1).toInt();
        const int second = m.capturedView(3).toInt();
        firstIsDay = firstIsDay || (first > 12 && second <= 12);
        secondIsDay = secondIsDay || (second > 12 && first <= 12);
    });
    if (firstIsDay != secondIsDay) {
        return firstIsDay;
    }
    return soundsEuropean(text);
}

QList<DateMention> dateMentions(const QString& receiptText, bool dayFirst) {
    const QString text = withoutLoneSurrogates(receiptText);
    QList<DateMention> found;
    // Records the whole match span; a day that does not exist, such as 31 February, is dropped
    // here rather than by the patterns.
    const auto add = [&](const QRegularExpressionMatch& m, int year, int month, int day,
                         bool numeric) {
        const QString date = dateText(year, month, day);
        if (year > 0 && isRealDate(date)) {
            found.append({m.capturedStart(), m.capturedEnd(), date, numeric});
        }
    };
    // Only one alternative of yearFirst can match, so the first non-empty month group marks the
    // pair holding month and day.
    forEachMatch(yearFirst(), text, [&](const QRegularExpressionMatch& m) {
        const int year = m.capturedView(1).toInt();
        for (int group = 2; group <= 8; group += 2) {
            if (m.capturedLength(group) > 0) {
                add(m, year, m.capturedView(group).toInt(), m.capturedView(group + 1).toInt(),
                    false);
                return;
            }
        }
    });
    forEachMatch(eraDates(), text, [&](const QRegularExpressionMatch& m) {
        const int eraYear = m.capturedView(2) == u"元" ? 1 : m.capturedView(2).toInt();
        add(m, eraYear + eraOffset(m.capturedView(1)), m.capturedView(3).toInt(),
            m.capturedView(4).toInt(), false);
    });
    forEachMatch(numericYearLast(), text, [&](const QRegularExpressionMatch& m) {
        const int first = m.capturedView(1).toInt();
        const int second = m.capturedView(3).toInt();
        // Dotted dates are day first whatever `dayFirst` says and are not marked numeric:
        // "05.03.2018" gives 20180305, while "03/05/2018" gives 20180305 month first and 20180503
        // day first.
        const bool dotted = m.capturedView(2) == u".";
        const bool dayLeads = dotted || dayFirst;
        add(m, m.capturedView(4).toInt(), dayLeads ? second : first, dayLeads ? first : second,
            !dotted);
    });
    forEachMatch(shortYearDotted(), text, [&](const QRegularExpressionMatch& m) {
        // A matched label is consumed before group 1, so group 1 then starts after the match's
        // start. The stored span runs only from day to year, leaving label and time outside, and
        // "11.04.20" becomes 20200411.
        const bool labelled = m.capturedStart(1) > m.capturedStart();
        if (!labelled && m.capturedLength(4) == 0) {
            return;
        }
        const QString date = dateText(2000 + m.capturedView(3).toInt(), m.capturedView(2).toInt(),
                                      m.capturedView(1).toInt());
        if (isRealDate(date)) {
            found.append({m.capturedStart(1), m.capturedEnd(3), date, false});
        }
    });
    forEachMatch(monthWordFirst(), text, [&](const QRegularExpressionMatch& m) {
        const int month = monthOf(m.capturedView(1));
        if (month > 0) {
            add(m, m.capturedView(3).toInt(), month, m.capturedView(2).toInt(), false);
        }
    });
    forEachMatch(dayFirstWord(), text, [&](const QRegularExpressionMatch& m) {
        const int month = monthOf(m.capturedView(2));
        if (month > 0) {
            add(m, m.capturedView(3).toInt(), month, m.capturedView(1).toInt(), false);
        }
    });
    // Text order; where two forms overlap the longer one stands.
    std::stable_sort(found.begin(), found.end(), [](const DateMention& a, const DateMention& b) {
        // Earlier start first; at the same start the longer span first, and stable_sort keeps
        // pattern order between equal spans.
        return a.at != b.at ? a.at < b.at : (a.end - a.at) > (b.end - b.at);
    });
    QList<DateMention> mentions;
    // Kept mentions never overlap and come in start order, so the last kept one ends furthest: one
    // at 4–14 drops a later one at 8–12.
    for (const DateMention& mention : found) {
        if (!mentions.isEmpty() && mention.at < mentions.back().end) {
            continue;
        }
        mentions.append(mention);
    }
    return mentions;
}

}  // namespace quillory::reading
