#include "reading/issuer.h"

#include "reading/ecma_regex.h"
#include "reading/file_name_rule.h"

namespace quillory::reading {

namespace {

// The company forms, longest first where one contains another; ㈱ and ㈲ stand for themselves
// too, though NFKC has already made them "(株)" and "(有)".
const QRegularExpression& companyForms() {
    static const QRegularExpression kForms = compileEcmaPattern(
        uR"(一般社団法人|一般財団法人|株式会社|有限会社|合同会社|合資会社|合名会社|\(株\)|\(有\)|（株）|（有）|㈱|㈲)");
    return kForms;
}

// A line written to the reader: "〇〇株式会社 御中", "山田様", "〇〇宛". 様式 (a form) is not.
bool isAddressedLine(QStringView line) {
    if (line.contains(u"御中") || line.contains(u'宛')) {
        return true;
    }
    for (qsizetype at = line.indexOf(u'様'); at >= 0; at = line.indexOf(u'様', at + 1)) {
        if (at + 1 >= line.size() || line[at + 1] != u'式') {
            return true;
        }
    }
    return false;
}

// Characters that end a name: blanks, postal marks, punctuation and brackets.
bool endsName(QChar c) {
    if (isTrimmedSpace(c.unicode())) {
        return true;
    }
    static const QString kStops = QStringLiteral("〒:：,，、。()（）「」『』【】[]<>/|=#@\"'¥\\");
    return kStops.contains(c);
}

bool isBank(QStringView name) {
    return name.contains(u"銀行") || name.contains(u"信用金庫") || name.contains(u"信用組合") ||
           name.contains(u"信金");
}

// A name holds at least one letter of any script (not digits and signs alone).
bool looksLikeName(QStringView name) {
    for (const QChar c : name) {
        if (c.isLetter()) {
            return true;
        }
    }
    return false;
}

// The run of name characters that ends just before `end`, after at most one blank.
QStringView nameBefore(QStringView line, qsizetype end, bool allowBlank) {
    qsizetype stop = end;
    if (allowBlank && stop > 0 && isTrimmedSpace(line[stop - 1].unicode())) {
        --stop;
    }
    qsizetype start = stop;
    while (start > 0 && !endsName(line[start - 1])) {
        --start;
    }
    return line.sliced(start, stop - start);
}

// The run of name characters that starts at `begin`, after at most one blank.
QStringView nameAfter(QStringView line, qsizetype begin, bool allowBlank) {
    qsizetype start = begin;
    if (allowBlank && start < line.size() && isTrimmedSpace(line[start].unicode())) {
        ++start;
    }
    qsizetype stop = start;
    while (stop < line.size() && !endsName(line[stop])) {
        ++stop;
    }
    return line.sliced(start, stop - start);
}

// A line that holds only the addressee's mark: the name before it is the customer's.
bool isAddresseeMark(QStringView line) {
    const QStringView mark = line.trimmed();
    return mark == u"御中" || mark == u"様" || mark == u"殿" || mark == u"御中様";
}

// Contact details an issuer's block carries under its name: postcode, phone, registration
// number, e-mail.
bool isContactLine(QStringView line) {
    static const QRegularExpression kContact =
        compileEcmaPattern(uR"(〒|TEL|Tel|tel|電話|FAX|登録番号|T\d{13}|@|\d{2,4}-\d{2,4}-\d{4})");
    return kContact.match(line.toString()).hasMatch();
}

}  // namespace

QList<QStringList> issuerNamesByLine(const QString& receiptText) {
    const QString text = withoutLoneSurrogates(receiptText);
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    QList<QStringList> byLine(lines.size());
    for (qsizetype lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        const QStringView line = lines[lineIndex];
        qsizetype next = lineIndex + 1;
        while (next < lines.size() && lines[next].trimmed().isEmpty()) {
            ++next;
        }
        if (isAddressedLine(line) || (next < lines.size() && isAddresseeMark(lines[next]))) {
            continue;
        }
        QStringList& names = byLine[lineIndex];
        QRegularExpressionMatchIterator forms = companyForms().globalMatch(line);
        while (forms.hasNext()) {
            const QRegularExpressionMatch form = forms.next();
            const qsizetype begin = form.capturedStart();
            const qsizetype end = form.capturedEnd();
            // The side the name touches wins; a name one blank away comes next.
            const QStringView before = nameBefore(line, begin, false);
            const QStringView after = nameAfter(line, end, false);
            const QStringView spacedAfter = nameAfter(line, end, true);
            const QStringView spacedBefore = nameBefore(line, begin, true);
            QStringView name;
            qsizetype from = begin;
            qsizetype to = end;
            if (looksLikeName(before)) {
                name = before;
                from = begin - before.size();
            } else if (looksLikeName(after)) {
                name = after;
                to = end + after.size();
            } else if (looksLikeName(spacedAfter)) {
                name = spacedAfter;
                to = end + 1 + spacedAfter.size();
            } else if (looksLikeName(spacedBefore)) {
                name = spacedBefore;
                from = begin - 1 - spacedBefore.size();
            } else {
                continue;
            }
            const QString whole = trimWhiteSpace(line.sliced(from, to - from).toString());
            if (!isBank(name) && !names.contains(whole)) {
                names.append(whole);
            }
        }
    }
    return byLine;
}

QStringList issuerNames(const QString& receiptText) {
    const QString text = withoutLoneSurrogates(receiptText);
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    // Each name with its line; a block of contact details under a name makes it the
    // letterhead's, listed before the others.
    QStringList names;
    QList<qsizetype> nameLines;
    const QList<QStringList> byLine = issuerNamesByLine(text);
    for (qsizetype lineIndex = 0; lineIndex < byLine.size(); ++lineIndex) {
        for (const QString& name : byLine[lineIndex]) {
            if (!names.contains(name)) {
                names.append(name);
                nameLines.append(lineIndex);
            }
        }
    }
    // A contact line belongs to the nearest name above it, a few lines up at most.
    constexpr qsizetype kBlockLines = 5;
    QList<bool> hasContact(names.size(), false);
    for (qsizetype n = 0; n < names.size(); ++n) {
        // The lines under this name, up to the next name's line.
        for (qsizetype at = nameLines[n]; at < lines.size() && at <= nameLines[n] + kBlockLines;
             ++at) {
            const bool nextName =
                std::any_of(nameLines.cbegin(), nameLines.cend(),
                            [&](qsizetype l) { return l > nameLines[n] && l <= at; });
            if (nextName) {
                break;
            }
            if (isContactLine(lines[at])) {
                hasContact[n] = true;
                break;
            }
        }
    }
    QStringList ordered;
    for (const bool contact : {true, false}) {
        for (qsizetype n = 0; n < names.size(); ++n) {
            if (hasContact[n] == contact) {
                ordered.append(names[n]);
            }
        }
    }
    return ordered;
}

}  // namespace quillory::reading
