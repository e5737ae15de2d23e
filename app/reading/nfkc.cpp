#include "reading/nfkc.h"

#include <QList>
#include <algorithm>
#include <bitset>
#include <vector>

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

// Puts every run of non-starters into canonical order, a stable sort by combining class. Only
// neighbours of different classes change places, so the text stays canonically equivalent and
// its NFKC stays the same; but QString::normalized, whose own reordering slows down with the
// square of a badly ordered run, then finds nothing to reorder.
void orderCombiningMarks(QString& piece) {
    const auto classOf = [](char32_t c) { return QChar::combiningClass(c); };
    std::vector<char32_t> run;
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype runEnd) {
        if (run.size() > 1 && !std::is_sorted(run.begin(), run.end(), [&](char32_t a, char32_t b) {
                return classOf(a) < classOf(b);
            })) {
            std::stable_sort(run.begin(), run.end(),
                             [&](char32_t a, char32_t b) { return classOf(a) < classOf(b); });
            QString ordered;
            ordered.reserve(runEnd - runStart);
            for (const char32_t c : run) {
                ordered.append(QChar::fromUcs4(c));
            }
            piece.replace(runStart, runEnd - runStart, ordered);  // same length
        }
        run.clear();
    };
    const qsizetype size = piece.size();
    for (qsizetype i = 0; i < size;) {
        char32_t c = piece[i].unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < size && piece[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(piece[i].unicode(), piece[i + 1].unicode());
            units = 2;
        }
        if (classOf(c) == 0) {
            flush(i);
        } else {
            if (run.empty()) {
                runStart = i;
            }
            run.push_back(c);
        }
        i += units;
    }
    flush(size);
}

QString normalisedPiece(QString piece) {
    orderCombiningMarks(piece);
    return std::move(piece).normalized(QString::NormalizationForm_KC);
}

}  // namespace

bool isNfkcBoundary(char16_t unit) {
    static const UnitSet kBoundaries = boundaries();
    return kBoundaries.test(unit);
}

QString nfkcNormalised(const QString& text) {
    const qsizetype size = text.size();
    if (size <= kPieceLength) {
        return normalisedPiece(text);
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
        out.append(normalisedPiece(text.mid(start, cut - start)));
        start = cut;
    }
    return out;
}

}  // namespace quillory::reading
