#pragma once
// Running the extractors' ECMAScript patterns with QRegularExpression (PCRE2, JIT).

#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace quillory::reading {

// Rewrites an ECMAScript pattern for PCRE2: every `\s` becomes ECMAScript's white-space and
// line-terminator class (PCRE2's own `\s` is ASCII only); inside a character class its
// members are inserted. Everything else is kept as written, `\d` included (ASCII-only without
// Unicode properties). Patterns must not use the ECMAScript-only classes `[]` and `[^]`.
QString translateEcmaPattern(QStringView ecmaPattern);

// Compiles a translated pattern, case-sensitive, without Unicode properties, JIT-optimised.
QRegularExpression compileEcmaPattern(QStringView ecmaPattern);

// PCRE2 refuses to match anywhere in a subject that holds an unpaired UTF-16 surrogate. An
// ECMAScript pattern without the Unicode flag sees such a unit as one character that none of
// the extractors' patterns can match, so it is replaced by U+FFFD, which none matches either;
// positions stay the same. Returns `text` itself (shared, no copy) when it is well-formed.
QString withoutLoneSurrogates(const QString& text);

// Calls `onMatch(const QRegularExpressionMatch&)` for each non-overlapping match of `re` in
// `subject`, left to right.
template <typename OnMatch>
void forEachMatch(const QRegularExpression& re, const QString& subject, OnMatch&& onMatch) {
    QRegularExpressionMatchIterator it = re.globalMatch(subject);
    while (it.hasNext()) {
        onMatch(it.next());
    }
}

}  // namespace quillory::reading
