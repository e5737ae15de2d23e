#pragma once
// PDF files made at test time. Needs a QGuiApplication (the test mains create one). Every
// function throws std::runtime_error when it cannot make its file.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillory::test {

// What the PDF engine extracts back from a page written by writeTextPdf:
// - lines are separated by "\r\n" (nothing follows the last line); empty lines vanish;
// - leading blanks of a line vanish and a run of blanks (U+0020 or U+3000) becomes one
//   U+0020;
// - a line of ASCII punctuation only may be joined to the next line with one blank;
// - some ideographs come back as their look-alike compatibility forms that share the font's
//   glyph (月 → U+2F49, 日 → U+2F47, 行 → U+2F8F); NFKC turns them back;
// - full-width and half-width forms, '〃' and '㈱' come back as written.
//
// An A4 PDF with one page per entry of `pageTexts`; each entry is split at "\n" and drawn
// as lines, top to bottom, in Noto Sans CJK JP at `pointSize` (a page holds about 36 lines
// at 12 pt). An empty entry gives a page without text.
QByteArray textPdfBytes(const QStringList& pageTexts, int pointSize = 12);
void writeTextPdf(const QString& path, const QStringList& pageTexts, int pointSize = 12);

// `pageCount` A4 pages without any text.
void writeBlankPagesPdf(const QString& path, int pageCount);

// A minimal hand-written PDF whose page tree is empty.
QByteArray noPagesPdfBytes();
void writeNoPagesPdf(const QString& path);

// Encrypts `source` with AES-256 (qpdf); opening `target` needs `userPassword`.
void writeEncryptedPdf(const QString& source, const QString& target, const QString& userPassword,
                       const QString& ownerPassword = QStringLiteral("owner-secret"));

// Encrypts `source` with an owner password only, forbidding printing, changes and copying
// of text: it opens without a password.
void writeRestrictedPdf(const QString& source, const QString& target);

// The first part of a real text PDF, cut before its objects end: the engine refuses it.
QByteArray damagedPdfBytes();
void writeDamagedPdf(const QString& path);

// Writes `bytes` to `path`, replacing what was there.
void writeFileBytes(const QString& path, const QByteArray& bytes);

}  // namespace quillory::test
