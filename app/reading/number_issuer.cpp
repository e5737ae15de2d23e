#include "reading/number_issuer.h"

#include "reading/ecma_regex.h"
#include "reading/issuer.h"
#include "reading/registration_number.h"

namespace quillory::reading {

namespace {

constexpr qsizetype kLinesAbove = 4;
constexpr qsizetype kLinesBelow = 2;

bool hasLabel(QStringView line) {
    return line.contains(u"登録番号");
}

// The first company name near the number on `numberLine`, or "".
QString nameNear(const QList<QStringView>& lines, const QList<QStringList>& names,
                 qsizetype numberLine) {
    // The label may stand alone on the line above the number ("登録番号\nT…").
    qsizetype labelLine = numberLine;
    if (!hasLabel(lines[numberLine]) && numberLine > 0 && hasLabel(lines[numberLine - 1])) {
        labelLine = numberLine - 1;
    }
    QList<qsizetype> order;
    for (qsizetype at = labelLine; at <= numberLine; ++at) {
        order.append(at);
    }
    for (qsizetype at = labelLine - 1; at >= 0 && at >= labelLine - kLinesAbove; --at) {
        order.append(at);
    }
    for (qsizetype at = numberLine + 1; at < lines.size() && at <= numberLine + kLinesBelow; ++at) {
        order.append(at);
    }
    for (const qsizetype at : order) {
        if (!names[at].isEmpty()) {
            return names[at].first();
        }
    }
    return {};
}

}  // namespace

QStringList numberIssuerNames(const QString& receiptText) {
    const QString text = withoutLoneSurrogates(receiptText);
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    QList<QStringList> names;
    QStringList found;
    for (qsizetype at = 0; at < lines.size(); ++at) {
        if (registrationNumbers(lines[at].toString()).isEmpty()) {
            continue;
        }
        // Worked out only once a number is seen: most documents print none.
        if (names.isEmpty()) {
            names = issuerNamesByLine(text);
        }
        const QString name = nameNear(lines, names, at);
        if (!name.isEmpty() && !found.contains(name)) {
            found.append(name);
        }
    }
    return found;
}

}  // namespace quillory::reading
