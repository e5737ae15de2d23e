/*
 * Checks the ECMAScript-style regex layer. translateEcmaPattern replaces each \s, inside or
 * outside a bracket class, with an explicit list of the ECMAScript white-space characters, and
 * leaves every other part of the pattern as written. compileEcmaPattern must then match exactly
 * that set for \s and only ASCII digits for \d. withoutLoneSurrogates must replace each unpaired
 * UTF-16 surrogate with U+FFFD and keep well-formed pairs.
 */
#include "reading/ecma_regex.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::reading {
namespace {

// The class body expected in place of \s, written as escapes with one range from U+2000 to U+200A.
// Outside a class the rows wrap it in brackets; inside one it is spliced in among the class's
// other members.
const QString kSpaceMembers = QStringLiteral(
    "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}"
    "\\x{3000}\\x{FEFF}");

// The rewrite has to track backslashes and brackets. In the regex \\s the backslash is itself
// escaped, so s is a plain letter and stays. An escaped [ opens no class, so the \s after it gets
// brackets of its own. A backslash ending the pattern is copied unchanged.
TEST(TranslateEcmaPattern, table_onlyWhiteSpaceEscapeChanges) {
    const struct {
        const char* name;
        QString input;
        QString expected;
    } rows[] = {
        {"outside a class", QStringLiteral("a\\s*b"),
         QStringLiteral("a[") + kSpaceMembers + QStringLiteral("]*b")},
        {"inside a class", QStringLiteral("[\\s,]"),
         QStringLiteral("[") + kSpaceMembers + QStringLiteral(",]")},
        {"after a class", QStringLiteral("[ab]\\s"),
         QStringLiteral("[ab][") + kSpaceMembers + QStringLiteral("]")},
        {"escaped backslash before s", QStringLiteral("\\\\s"), QStringLiteral("\\\\s")},
        {"escaped bracket does not open a class", QStringLiteral("\\[\\s"),
         QStringLiteral("\\[[") + kSpaceMembers + QStringLiteral("]")},
        {"yen class kept", QStringLiteral("[¥￥\\\\]\\d"), QStringLiteral("[¥￥\\\\]\\d")},
        {"look-behind kept", QStringLiteral("(?<![税|計|入])合計"),
         QStringLiteral("(?<![税|計|入])合計")},
        {"trailing backslash kept", QStringLiteral("a\\"), QStringLiteral("a\\")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(translateEcmaPattern(row.input), row.expected);
    }
}

TEST(CompileEcmaPattern, whiteSpace_matchesEcmaScriptSetOnly) {
    // Both forms are compiled so the rewrite is tested outside and inside a class. The anchors
    // make a subject match only when its middle character is in the set.
    const QRegularExpression outside = compileEcmaPattern(u"^a\\sb$");
    const QRegularExpression inside = compileEcmaPattern(u"^a[\\s]b$");
    // U+FEFF is in the set and U+0085 is not. The others list holds zero-width and separator
    // characters outside the set, plus two ordinary characters.
    const char16_t spaces[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,
                               0xA0,   0x1680, 0x2000, 0x2005, 0x200A, 0x2028,
                               0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
    const char16_t others[] = {0x85, 0x180E, 0x200B, 0x200C, 0x2060, u'x', u'_'};
    for (const char16_t c : spaces) {
        SCOPED_TRACE(static_cast<int>(c));
        const QString subject = QStringLiteral("a") + QChar(c) + QStringLiteral("b");
        EXPECT_TRUE(outside.match(subject).hasMatch());
        EXPECT_TRUE(inside.match(subject).hasMatch());
    }
    for (const char16_t c : others) {
        SCOPED_TRACE(static_cast<int>(c));
        const QString subject = QStringLiteral("a") + QChar(c) + QStringLiteral("b");
        EXPECT_FALSE(outside.match(subject).hasMatch());
        EXPECT_FALSE(inside.match(subject).hasMatch());
    }
}

TEST(CompileEcmaPattern, digit_asciiOnly) {
    const QRegularExpression digit = compileEcmaPattern(u"^\\d$");
    EXPECT_TRUE(digit.match(QStringLiteral("7")).hasMatch());
    // Non-ASCII digit-like characters; each must fail \d.
    for (const char16_t c :
         {char16_t(0xFF17), char16_t(0x0667), char16_t(0x0967), char16_t(0x2467)}) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_FALSE(digit.match(QString(QChar(c))).hasMatch());
    }
}

TEST(WithoutLoneSurrogates, table_unpairedUnitsReplacedInPlace) {
    // Builds the string one QChar per UTF-16 unit, so unpaired surrogates and NUL go in exactly as
    // listed.
    const auto text = [](std::initializer_list<char16_t> units) {
        QString s;
        for (const char16_t u : units) {
            s.append(QChar(u));
        }
        return s;
    };
    // Surrogates are paired left to right. In "two highs then a low" the first high has no low
    // after it and is replaced, while the second high pairs with the low and both stay. A low
    // before a high forms no pair, so both are replaced.
    const struct {
        const char* name;
        QString input;
        QString expected;
    } rows[] = {
        {"well-formed pair kept", text({u'a', 0xD83D, 0xDE00, u'b'}),
         text({u'a', 0xD83D, 0xDE00, u'b'})},
        {"lone high", text({u'a', 0xD800, u'b'}), text({u'a', 0xFFFD, u'b'})},
        {"lone low", text({0xDC00, u'b'}), text({0xFFFD, u'b'})},
        {"high at the end", text({u'a', 0xDBFF}), text({u'a', 0xFFFD})},
        {"reversed pair", text({0xDC00, 0xD800}), text({0xFFFD, 0xFFFD})},
        {"two highs then a low", text({0xD800, 0xD801, 0xDC01}), text({0xFFFD, 0xD801, 0xDC01})},
        {"nul kept", text({0, u'1'}), text({0, u'1'})},
        {"empty", QString(), QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(withoutLoneSurrogates(row.input), row.expected);
    }
}

}  // namespace
}  // namespace quillory::reading
