#include "reading/nfkc.h"

#include <QList>
#include <algorithm>
#include <bitset>

namespace quillory::reading {

namespace {

// Pieces are cut at the first boundary at or after this many UTF-16 units.
constexpr qsizetype kPieceLength = 1024;

using UnitSet = std::bitset<0x10000>;

// Code points that can be the second half of a canonical composition: the last of every
// two-character canonical decomposition, and the Hangul vowel and final jamo.
UnitSet compositionSeconds() {
    UnitSet seconds;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (QChar::decompositionTag(c) != QChar::Canonical) {
            continue;
        }
        const QString d = QChar::decomposition(c);
        const QList<uint> codePoints = d.toUcs4();
        if (codePoints.size() == 2 && codePoints[1] < 0x10000) {
            seconds.set(codePoints[1]);
        }
    }
    for (char32_t c = 0x1161; c <= 0x1175; ++c) {
        seconds.set(c);
    }
    for (char32_t c = 0x11A8; c <= 0x11C2; ++c) {
        seconds.set(c);
    }
    return seconds;
}

// The first code point of the full compatibility decomposition of `c`.
char32_t firstOfDecomposition(char32_t c) {
    for (int depth = 0; depth < 8 && QChar::decompositionTag(c) != QChar::NoDecomposition;
         ++depth) {
        const QString d = QChar::decomposition(c);
        if (d.isEmpty()) {
            break;
        }
        const QList<uint> codePoints = d.toUcs4();
        c = codePoints.front();
    }
    return c;
}

UnitSet boundaries() {
    const UnitSet seconds = compositionSeconds();
    UnitSet result;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c) || QChar::combiningClass(c) != 0 || seconds.test(c)) {
            continue;
        }
        const char32_t first = firstOfDecomposition(c);
        if (first >= 0x10000 || QChar::combiningClass(first) != 0 || seconds.test(first)) {
            continue;
        }
        result.set(c);
    }
    return result;
}

}  // namespace

bool isNfkcBoundary(char16_t unit) {
    static const UnitSet kBoundaries = boundaries();
    return kBoundaries.test(unit);
}

QString nfkcNormalised(const QString& text) {
    const qsizetype size = text.size();
    if (size <= kPieceLength) {
        return text.normalized(QString::NormalizationForm_KC);
    }
    QString out;
    out.reserve(size + size / 8);
    qsizetype start = 0;
    while (start < size) {
        qsizetype cut = start + kPieceLength;
        while (cut < size && !isNfkcBoundary(text[cut].unicode())) {
            ++cut;
        }
        cut = std::min(cut, size);
        out.append(text.mid(start, cut - start).normalized(QString::NormalizationForm_KC));
        start = cut;
    }
    return out;
}

}  // namespace quillory::reading
