#pragma once
// Events and save folders for the journal's tests.

#include "journal/journal_event.h"

#include <QByteArray>
#include <QString>

namespace quillory::test {

// A "filed" event of `path` with values that differ by `n`.
journal::Event filedEvent(const QString& path, int n);

// Writes a receipt file below `save` at the folder-relative `path` (folders made) and answers
// the SHA-256 of the bytes.
QString writeReceipt(const QString& save, const QString& path, const QByteArray& bytes);

// The file's lines, without their newlines (a last line without one included).
QList<QByteArray> fileLines(const QString& path);
void writeLines(const QString& path, const QList<QByteArray>& lines);

}  // namespace quillory::test
