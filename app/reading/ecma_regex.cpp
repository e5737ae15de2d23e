/*
 * Adapts ECMAScript-style patterns to PCRE2 by rewriting `\s`, compiles them, and replaces lone
 * surrogates in subjects so PCRE2 will match them at all.
 */
#include "reading/ecma_regex.h"

namespace quillory::reading {

namespace {

// ECMAScript's WhiteSpace and LineTerminator code points, as PCRE2 class members.
constexpr QStringView kWhiteSpaceMembers =
    uR"(\t\n\x{0B}\f\r \x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000}\x{FEFF})";

}  // namespace

QString translateEcmaPattern(QStringView ecmaPattern) {
    QString out;
    out.reserve(ecmaPattern.size() + 4 * kWhiteSpaceMembers.size());
    bool inClass = false;
    // An escape is taken as a pair before bracket tracking, so `\[` or `\]` never opens or closes
    // a class; a lone trailing backslash is copied as it is.
    for (qsizetype i = 0; i < ecmaPattern.size(); ++i) {
        const QChar c = ecmaPattern[i];
        if (c == u'\\' && i + 1 < ecmaPattern.size()) {
            const QChar next = ecmaPattern[++i];
            if (next == u's') {
                if (inClass) {
                    out.append(kWhiteSpaceMembers);
                } else {
                    out.append(u'[').append(kWhiteSpaceMembers).append(u']');
                }
            } else {
                out.append(c).append(next);
            }
            continue;
        }
        // The first `]` after an opening `[` ends the class; this state only chooses between
        // inserting bare members and a bracketed set.
        if (c == u'[' && !inClass) {
            inClass = true;
        } else if (c == u']' && inClass) {
            inClass = false;
        }
        out.append(c);
    }
    return out;
}

QRegularExpression compileEcmaPattern(QStringView ecmaPattern) {
    QRegularExpression re(translateEcmaPattern(ecmaPattern));
    // Q_ASSERT_X acts only in debug builds; otherwise the pattern is returned whatever its
    // validity.
    Q_ASSERT_X(re.isValid(), "compileEcmaPattern", qPrintable(re.errorString()));
    re.optimize();
    return re;
}

QString withoutLoneSurrogates(const QString& text) {
    QString result = text;
    const qsizetype size = text.size();
    // A high-low pair is stepped over whole; a high unit without a following low, or a low
    // standing alone, is replaced in place.
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < size &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            result[i] = QChar::ReplacementCharacter;  // detaches once, on the first lone unit
        }
    }
    return result;
}

}  // namespace quillory::reading
