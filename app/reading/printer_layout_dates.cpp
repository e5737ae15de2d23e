#include "reading/printer_layout_dates.h"

#include "reading/date_proposal.h"
#include "reading/ecma_regex.h"

#include <QSet>
#include <algorithm>
#include <utility>
#include <vector>

namespace quillory::reading {

namespace {

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The era's first year minus one: Reiwa 1 is 2019, Heisei 1 is 1989.
int eraOffset(QStringView era) {
    return era == u"令和" ? 2018 : 1988;
}

}  // namespace

QStringList extractPrinterLayoutDates(const QString& receiptText, const QStringList& known) {
    // Blanks (ECMAScript's \s, the ideographic space included) may stand between every part.
    static const QRegularExpression kSpacedUnits =
        compileEcmaPattern(uR"((\d{4})\s*年\s*(\d{1,2})\s*月\s*(\d{1,2})\s*日)");
    static const QRegularExpression kEra =
        compileEcmaPattern(uR"((令和|平成)\s*(\d{1,2}|元)\s*年\s*(\d{1,2})\s*月\s*(\d{1,2})\s*日)");
    // Four digits, then one- or two-digit month and day, with no further digit around them.
    static const QRegularExpression kDotted =
        compileEcmaPattern(uR"((?<![\d.])(\d{4})\.(\d{1,2})\.(\d{1,2})(?![\d.]))");

    const QString text = withoutLoneSurrogates(receiptText);
    // Each finding with where it starts: the forms are looked for one after the other, the
    // dates are listed in the order the text gives them (an issue date before a due date).
    std::vector<std::pair<qsizetype, QString>> found;
    const auto add = [&](const QRegularExpressionMatch& m, int year, int month, int day) {
        const QString date = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) +
                             twoDigits(month) + twoDigits(day);
        if (isRealDate(date)) {
            found.emplace_back(m.capturedStart(), date);
        }
    };
    forEachMatch(kSpacedUnits, text, [&](const QRegularExpressionMatch& m) {
        add(m, m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    });
    forEachMatch(kEra, text, [&](const QRegularExpressionMatch& m) {
        const int eraYear = m.capturedView(2) == u"元" ? 1 : m.capturedView(2).toInt();
        add(m, eraYear + eraOffset(m.capturedView(1)), m.capturedView(3).toInt(),
            m.capturedView(4).toInt());
    });
    forEachMatch(kDotted, text, [&](const QRegularExpressionMatch& m) {
        add(m, m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    });
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QSet<QString> seen(known.cbegin(), known.cend());
    QStringList dates;
    for (const auto& [at, date] : found) {
        if (!seen.contains(date)) {
            seen.insert(date);
            dates.append(date);
        }
    }
    return dates;
}

}  // namespace quillory::reading
