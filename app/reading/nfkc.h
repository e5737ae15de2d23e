#pragma once
// NFKC for long texts: QString::normalized in pieces that cannot interact, so the cost stays
// linear in the text's length (one whole-text call shifts the tail once per decomposed char,
// and reorders a long run of combining marks in quadratic time).

#include <QString>

namespace quillory::reading {

// The same text as `text.normalized(QString::NormalizationForm_KC)`.
QString nfkcNormalised(const QString& text);

// True when normalisation of a text can be split just before `unit` without changing the
// result: a starter whose full decomposition begins with a starter that never composes with
// what stands before it.
bool isNfkcBoundary(char16_t unit);

}  // namespace quillory::reading
