#include "reading/date_choice.h"

#include "reading/date_mentions.h"
#include "reading/date_proposal.h"
#include "reading/ecma_regex.h"
#include "reading/proposal_window.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace quillory::reading {

namespace {

// Labels of the day a receipt is filed under.
const QRegularExpression& issueLabels() {
    static const QRegularExpression re = compileEcmaPattern(
        uR"(発行日|発行年月日|請求日|取引日|領収日|日付|ご利用日|利用日|購入日|売上日|(?<![A-Za-z])(?:[Ii]nvoice [Dd]ate|INVOICE DATE|[Dd]ate of [Ii]ssue|[Ii]ssue [Dd]ate|[Ii]ssued(?: at| on)?|Date|DATE|Datum|DATUM|Rechnungsdatum|Belegdatum|Beleg-Datum|Date de facture|Factuurdatum|vom|von|du)(?![A-Za-z]))");
    return re;
}

// Labels of a day to pay or deliver by, or a validity.
const QRegularExpression& dueLabels() {
    static const QRegularExpression re = compileEcmaPattern(
        uR"(期限|支払|振込|納期|有効|(?<![A-Za-z])(?:[Dd]ue(?: [Dd]ate)?|DUE(?: DATE)?|[Pp]ayable|[Pp]ay by|[Ff]ällig\w*|Fälligkeitsdatum|[Zz]ahlbar|bis zum|[Éé]chéance|[Dd]ate d'échéance|[Dd]ate limite|limite|Vervaldatum|[Vv]alid(?: until)?|[Gg]ültig\w*)(?![A-Za-z]))");
    return re;
}

// Labels of other days a document names, neither its own nor one to pay by: the order, the
// delivery, a stay.
const QRegularExpression& otherLabels() {
    static const QRegularExpression re = compileEcmaPattern(
        uR"((?<![A-Za-z])(?:[Oo]rder [Dd]ate|[Dd]elivery [Dd]ate|[Dd]ate of [Dd]elivery|[Ss]hip(?:ping)? [Dd]ate|Orderdatum|Bestelldatum|Besteldatum|Verzenddatum|Lieferdatum|Leistungsdatum|Check [Ii]n|Check [Oo]ut)(?![A-Za-z]))");
    return re;
}

// Labels of a date that is never the transaction's: a form's or program's version, a print.
const QRegularExpression& versionLabels() {
    static const QRegularExpression re = compileEcmaPattern(
        uR"(印刷日|出力日|(?<![A-Za-z])(?:Version|version|Stand|[Pp]rinted(?: on)?|Druckdatum)(?![A-Za-z]))");
    return re;
}

struct LabelHit {
    qsizetype start = 0;
    qsizetype end = 0;
    DateRole role = DateRole::Plain;
    int tieRank = 0;  // at the same end: due before other before issue
};

// The labels in `segment` in text order; one that lies within a longer one ("Date" in "Due
// Date" or "Order Date") is dropped.
QList<LabelHit> labelHits(QStringView segment) {
    QList<LabelHit> hits;
    const auto collect = [&](const QRegularExpression& re, DateRole role, int tieRank) {
        QRegularExpressionMatchIterator it = re.globalMatch(segment);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            hits.append({m.capturedStart(), m.capturedEnd(), role, tieRank});
        }
    };
    collect(issueLabels(), DateRole::Issue, 0);
    collect(otherLabels(), DateRole::Plain, 1);
    collect(dueLabels(), DateRole::DueOrHeader, 2);
    QList<LabelHit> kept;
    for (const LabelHit& hit : hits) {
        const bool inside = std::any_of(hits.cbegin(), hits.cend(), [&](const LabelHit& other) {
            return other.start <= hit.start && other.end >= hit.end &&
                   other.end - other.start > hit.end - hit.start;
        });
        if (!inside) {
            kept.append(hit);
        }
    }
    std::sort(kept.begin(), kept.end(),
              [](const LabelHit& a, const LabelHit& b) { return a.start < b.start; });
    return kept;
}

// A time of day just after a date: "2026/02/02 12:41", "05.03.2018 10:35". Read by hand: a
// pattern run at an offset would have the whole text checked on every call.
bool timeFollows(QStringView text, qsizetype end) {
    qsizetype at = end;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || text[at] == u',')) {
        ++at;
    }
    const auto digit = [&](qsizetype i) {
        return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
    };
    if (!digit(at)) {
        return false;
    }
    const qsizetype colon = digit(at + 1) ? at + 2 : at + 1;
    return colon < text.size() && text[colon] == u':' && digit(colon + 1) && digit(colon + 2);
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

// The role of the labels in `segment`: a version or print label rules the date out; else the
// label that ends last wins, being the nearest.
std::optional<DateRole> lastLabel(QStringView segment) {
    if (versionLabels().match(segment).hasMatch()) {
        return DateRole::DueOrHeader;
    }
    const QList<LabelHit> hits = labelHits(segment);
    if (hits.isEmpty()) {
        return std::nullopt;
    }
    const LabelHit nearest =
        *std::max_element(hits.cbegin(), hits.cend(), [](const LabelHit& a, const LabelHit& b) {
            return a.end != b.end ? a.end < b.end : a.tieRank < b.tieRank;
        });
    return nearest.role;
}

// The labels of a header row in column order; labels within one word ("お支払期限") make one
// column.
QList<DateRole> labelsInOrder(QStringView line) {
    QList<DateRole> roles;
    qsizetype previousEnd = -1;
    for (const LabelHit& hit : labelHits(line)) {
        const bool sameWord = previousEnd >= 0 && hit.start >= previousEnd &&
                              std::none_of(line.begin() + previousEnd, line.begin() + hit.start,
                                           [](QChar c) { return c.isSpace(); });
        if (sameWord) {
            roles.back() = hit.role;
        } else {
            roles.append(hit.role);
        }
        previousEnd = hit.end;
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
    const QString text = withoutLoneSurrogates(proposalWindow(receiptText));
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
    QSet<QString> listed;
    for (const QString& candidate : candidates) {
        if (!listed.contains(candidate)) {
            listed.insert(candidate);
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
    listed = QSet<QString>(ordered.cbegin(), ordered.cend());
    for (const QString& date : mentioned) {
        if (!listed.contains(date)) {
            listed.insert(date);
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
