#include "reading/date_choice.h"

#include "reading/date_mentions.h"
#include "reading/date_proposal.h"
#include "reading/ecma_regex.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace quillory::reading {

namespace {

// Labels of the day a receipt is filed under.
const QRegularExpression& issueLabels() {
    static const QRegularExpression re = compileEcmaPattern(
        uR"(発行日|発行年月日|請求日|取引日|領収日|日付|ご利用日|利用日|購入日|注文日|売上日|(?<![A-Za-z])(?:[Ii]nvoice [Dd]ate|INVOICE DATE|[Dd]ate of [Ii]ssue|[Ii]ssue [Dd]ate|[Ii]ssued(?: at| on)?|Date|DATE|Datum|Rechnungsdatum|Belegdatum|Beleg-Datum|Date de facture|Factuurdatum|vom|du)(?![A-Za-z]))");
    return re;
}

// Labels of a day to pay or deliver by, or a validity.
const QRegularExpression& dueLabels() {
    static const QRegularExpression re = compileEcmaPattern(
        uR"(期限|支払|支払い|お支払|振込|納期|有効|(?<![A-Za-z])(?:[Dd]ue|DUE|[Pp]ayable|[Ff]ällig\w*|Fälligkeitsdatum|[Zz]ahlbar|bis zum|[Éé]chéance|d'échéance|limite|Vervaldatum|[Vv]alid(?: until)?|[Gg]ültig\w*)(?![A-Za-z]))");
    return re;
}

// A time of day just after a date: "2026/02/02 12:41", "05.03.2018 10:35".
bool timeFollows(const QString& text, qsizetype end) {
    static const QRegularExpression re = compileEcmaPattern(uR"(^[ \t,]*\d{1,2}:\d{2})");
    return re
        .match(text, end, QRegularExpression::NormalMatch,
               QRegularExpression::AnchorAtOffsetMatchOption)
        .hasMatch();
}

struct Line {
    qsizetype start = 0;
    qsizetype end = 0;  // the "\n" or the text's end
};

QList<Line> linesOf(const QString& text) {
    QList<Line> lines;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        lines.append({start, end < 0 ? text.size() : end});
        if (end < 0) {
            return lines;
        }
        start = end + 1;
    }
}

// The role of the labels in `segment`: the label that ends last wins, being the nearest; a
// due label wins a tie ("Due Date", "お支払日").
std::optional<DateRole> lastLabel(QStringView segment) {
    qsizetype issueEnd = -1;
    qsizetype dueEnd = -1;
    QRegularExpressionMatchIterator issues = issueLabels().globalMatch(segment);
    while (issues.hasNext()) {
        issueEnd = issues.next().capturedEnd();
    }
    QRegularExpressionMatchIterator dues = dueLabels().globalMatch(segment);
    while (dues.hasNext()) {
        dueEnd = dues.next().capturedEnd();
    }
    if (issueEnd < 0 && dueEnd < 0) {
        return std::nullopt;
    }
    return dueEnd >= issueEnd ? DateRole::DueOrHeader : DateRole::Issue;
}

// The labels of a header row in column order.
QList<DateRole> labelsInOrder(QStringView line) {
    QList<std::pair<qsizetype, DateRole>> found;
    QRegularExpressionMatchIterator issues = issueLabels().globalMatch(line);
    while (issues.hasNext()) {
        found.append({issues.next().capturedStart(), DateRole::Issue});
    }
    QRegularExpressionMatchIterator dues = dueLabels().globalMatch(line);
    while (dues.hasNext()) {
        const qsizetype at = dues.next().capturedStart();
        // "Due Date" is one label: its "Date" is not a column of its own.
        found.erase(
            std::remove_if(found.begin(), found.end(),
                           [&](const auto& f) { return f.first > at && f.first < at + 12; }),
            found.end());
        found.append({at, DateRole::DueOrHeader});
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<DateRole> roles;
    for (const auto& [at, role] : found) {
        roles.append(role);
    }
    return roles;
}

bool isBlankView(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Each mention's role, in the mentions' order.
QList<DateRole> rolesOf(const QString& text, const QList<DateMention>& mentions) {
    const QList<Line> lines = linesOf(text);
    QHash<QStringView, int> lineCount;
    for (const Line& line : lines) {
        ++lineCount[QStringView(text).sliced(line.start, line.end - line.start).trimmed()];
    }
    QList<DateRole> roles;
    qsizetype lineIndex = 0;
    qsizetype previousEnd = 0;  // the end of the previous mention on the same line
    int columnOnLine = 0;
    for (const DateMention& mention : mentions) {
        while (lines[lineIndex].end < mention.at) {
            ++lineIndex;
            previousEnd = lines[lineIndex].start;
            columnOnLine = 0;
        }
        const Line& line = lines[lineIndex];
        previousEnd = std::max(previousEnd, line.start);
        const QStringView before = QStringView(text).sliced(previousEnd, mention.at - previousEnd);
        const QStringView lineText = QStringView(text).sliced(line.start, line.end - line.start);
        std::optional<DateRole> role = lastLabel(before.right(30));
        if (!role) {
            // Values in a row under a header row of labels: the n-th date takes the n-th label.
            const bool rowOfValues = columnOnLine > 0 || isBlankView(QStringView(text).sliced(
                                                             line.start, mention.at - line.start));
            if (rowOfValues && lineIndex > 0) {
                const Line& above = lines[lineIndex - 1];
                const QList<DateRole> header =
                    labelsInOrder(QStringView(text).sliced(above.start, above.end - above.start));
                if (columnOnLine < header.size()) {
                    role = header[columnOnLine];
                }
            }
        }
        // A date and time on a line printed on every page (a browser's header or footer), or
        // on the text's first or last line.
        const bool edge = lineIndex == 0 || lineIndex + 2 >= lines.size() ||
                          lineCount.value(lineText.trimmed()) > 1;
        if (!role && timeFollows(text, mention.end) && edge) {
            role = DateRole::DueOrHeader;
        }
        roles.append(role.value_or(DateRole::Plain));
        previousEnd = mention.end;
        ++columnOnLine;
    }
    return roles;
}

}  // namespace

QStringList datesByRole(const QString& receiptText, const QStringList& candidates) {
    const QString text = withoutLoneSurrogates(receiptText);
    const bool dayFirst = readsDayFirst(text);
    const QList<DateMention> mentions = dateMentions(text, dayFirst);
    const QList<DateRole> roles = rolesOf(text, mentions);
    // A date's best role over its mentions; numeric readings the document's order rules out
    // are dropped from the candidates.
    QHash<QString, DateRole> best;
    QStringList mentioned;
    for (qsizetype i = 0; i < mentions.size(); ++i) {
        const QString& date = mentions[i].date;
        if (!best.contains(date)) {
            best.insert(date, roles[i]);
            mentioned.append(date);
        } else if (roles[i] < best.value(date)) {
            best.insert(date, roles[i]);
        }
    }
    QStringList ordered;
    for (const QString& candidate : candidates) {
        if (!ordered.contains(candidate)) {
            ordered.append(candidate);
        }
    }
    if (dayFirst) {
        // The extractor reads "NN/NN/YYYY" month first; a day-first document's reading of the
        // same text replaces it.
        QSet<QString> monthFirstOnly;
        static const QRegularExpression kSlashed =
            compileEcmaPattern(uR"((?<![\d./-])(\d{1,2})/(\d{1,2})/(\d{4})(?!\d))");
        forEachMatch(kSlashed, text, [&](const QRegularExpressionMatch& m) {
            const QString reading = QStringLiteral("%1%2%3")
                                        .arg(m.capturedView(3))
                                        .arg(m.capturedView(1).toInt(), 2, 10, QLatin1Char('0'))
                                        .arg(m.capturedView(2).toInt(), 2, 10, QLatin1Char('0'));
            if (!best.contains(reading)) {
                monthFirstOnly.insert(reading);
            }
        });
        ordered.erase(std::remove_if(ordered.begin(), ordered.end(),
                                     [&](const QString& d) { return monthFirstOnly.contains(d); }),
                      ordered.end());
    }
    for (const QString& date : mentioned) {
        if (!ordered.contains(date)) {
            ordered.append(date);
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(), [&](const QString& a, const QString& b) {
        return best.value(a, DateRole::Plain) < best.value(b, DateRole::Plain);
    });
    return ordered;
}

QString proposedDateIn(const QString& text, const QStringList& candidates, QDate today) {
    return proposedDate(datesByRole(text, candidates), today);
}

}  // namespace quillory::reading
