#pragma once
// Repairs for text that came from OCR, before the receipt analysis reads it (text layers are
// never repaired this way).

#include <QString>

namespace quillory::ocr {

// NFKC, then the repairs below in this order.
QString repairOcrText(const QString& ocrText);

// Removes each run of blanks (U+0020, tab) that stands between two characters that are both
// digits or Japanese, at least one of them Japanese: "2025 年 8 月 1 日" → "2025年8月1日",
// "領 収 書" → "領収書"; "合計 1,200" → "合計1,200"; "TEL 03" and "1 200" stay. Japanese is
// kana, CJK ideographs and the CJK symbols and punctuation block.
QString removeBlanksNextToJapanese(const QString& text);

// A backslash (Tesseract's reading of the yen sign) before a digit, blanks allowed between,
// becomes "¥" (U+00A5): "\1,200" → "¥1,200".
QString backslashesToYen(const QString& text);

// A single blank that OCR puts beside the comma or dot of a number goes: after it before a
// group of three digits ("¥2, 449" → "¥2,449"), before it when two or three digits end the
// number ("225 ,00" → "225,00"). "1, 2, 3", "10, 20" and "No. 5 ,12345" stay.
QString closeBlanksAroundSeparators(const QString& text);

// True when the text writes decimals with a comma: a digit, a comma and exactly two digits
// that end the number ("12,50", "1.234,56").
bool hasCommaDecimals(const QString& text);

// Unless hasCommaDecimals(text): a number of one to three digits followed by groups of a dot
// and exactly three digits gets commas for its dots: "825.000" → "825,000", "1.200.000" →
// "1,200,000". "1.5", "3.14159", "2025.08.01" and "1.2345" stay.
QString dotsToThousandsCommas(const QString& text);

}  // namespace quillory::ocr
