#include "reading/dates.h"

#include <QSet>
#include <array>

#include "reading/ecma_regex.h"

namespace quillory::reading {

namespace {

// An insertion-ordered set: each date is kept once, at the place of its first finding.
class DateCandidates {
public:
    void add(const QString& date) {
        if (!seen_.contains(date)) {
            seen_.insert(date);
            list_.append(date);
        }
    }
    QStringList take() { return std::move(list_); }

private:
    QStringList list_;
    QSet<QString> seen_;
};

// "YYYYMMDD" from a year and a month and day of one or two digits each; a one-digit month
// or day is filled to two with a leading "0".
QString dateText(QStringView year, QStringView month, QStringView day) {
    QString out;
    out.reserve(8);
    out.append(year);
    for (const QStringView part : {month, day}) {
        if (part.size() == 1) {
            out.append(u'0');
        }
        out.append(part);
    }
    return out;
}

// A capture of one or two ASCII digits as a number (the patterns admit nothing else).
int smallNumber(QStringView digits) {
    int value = 0;
    for (const QChar c : digits) {
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The month's number, "1" to "12" (dateText fills it to two).
QString monthNumber(QStringView name) {
    static constexpr std::array<QStringView, 12> kMonths = {
        u"January", u"February", u"March",     u"April",   u"May",      u"June",
        u"July",    u"August",   u"September", u"October", u"November", u"December"};
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (kMonths[i] == name) {
            return QString::number(i + 1);
        }
    }
    return {};  // unreachable: the pattern admits only the twelve names
}

// Year, month and day as written in groups 1 to 3; month and day filled to two.
void addYearMonthDay(const QRegularExpression& re, const QString& text, DateCandidates& dates) {
    forEachMatch(re, text, [&](const QRegularExpressionMatch& m) {
        dates.add(dateText(m.capturedView(1), m.capturedView(2), m.capturedView(3)));
    });
}

// An era year in group 1 (offset to the Western year), month and day in groups 2 and 3.
void addEraDate(const QRegularExpression& re, int offset, const QString& text,
                DateCandidates& dates) {
    forEachMatch(re, text, [&](const QRegularExpressionMatch& m) {
        const int year = smallNumber(m.capturedView(1)) + offset;
        dates.add(dateText(QString::number(year), m.capturedView(2), m.capturedView(3)));
    });
}

}  // namespace

QStringList extractDates(const QString& receiptText) {
    static const QRegularExpression kJapaneseUnits =
        compileEcmaPattern(uR"((\d{4})年(\d{1,2})月(\d{1,2})日)");
    static const QRegularExpression kHyphenated =
        compileEcmaPattern(uR"((\d{4})-(\d{1,2})-(\d{1,2}))");
    static const QRegularExpression kSlashed =
        compileEcmaPattern(uR"((\d{4})/(\d{1,2})/(\d{1,2}))");
    static const QRegularExpression kMonthFirst =
        compileEcmaPattern(uR"((\d{1,2})/(\d{1,2})/(\d{4}))");
    static const QRegularExpression kReiwa =
        compileEcmaPattern(uR"(令和\s*(\d{1,2})年(\d{1,2})月(\d{1,2})日)");
    static const QRegularExpression kHeisei =
        compileEcmaPattern(uR"(平成\s*(\d{1,2})年(\d{1,2})月(\d{1,2})日)");
    static const QRegularExpression kEnglish = compileEcmaPattern(
        uR"((January|February|March|April|May|June|July|August|September|October|November|December)\s+(\d{1,2}),\s*(\d{4}))");

    const QString text = withoutLoneSurrogates(receiptText);
    DateCandidates dates;
    addYearMonthDay(kJapaneseUnits, text, dates);
    addYearMonthDay(kHyphenated, text, dates);
    addYearMonthDay(kSlashed, text, dates);
    // Month first; the only pattern that rejects impossible values, and only from above.
    forEachMatch(kMonthFirst, text, [&](const QRegularExpressionMatch& m) {
        const QStringView month = m.capturedView(1);
        const QStringView day = m.capturedView(2);
        if (smallNumber(month) > 12 || smallNumber(day) > 31) {
            return;
        }
        dates.add(dateText(m.capturedView(3), month, day));
    });
    addEraDate(kReiwa, 2018, text, dates);
    addEraDate(kHeisei, 1988, text, dates);
    forEachMatch(kEnglish, text, [&](const QRegularExpressionMatch& m) {
        dates.add(dateText(m.capturedView(3), monthNumber(m.capturedView(1)), m.capturedView(2)));
    });
    return dates.take();
}

}  // namespace quillory::reading
