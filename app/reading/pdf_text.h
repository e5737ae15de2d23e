#pragma once
// The PDF engine's part of the intake: a document held in memory becomes the text of every
// page, each followed by one line feed.

#include <QByteArray>
#include <QPdfDocument>
#include <QString>

namespace quillory::reading {

// The whole file at `path`, read at once. Throws platform::FileSystemError with the file
// system's message.
QByteArray readWholeFile(const QString& path);

// Opens the document from `bytes` without a password and appends each page's text followed
// by exactly one "\n" (a page whose text is absent adds "\n" alone). A document without pages
// gives "". Throws platform::Error with openErrorMessage() when the engine refuses the data.
// The document is released before returning, also on failure. Safe on a worker thread that
// runs no event loop: loading from memory completes inside the call.
QString extractPdfText(const QByteArray& bytes);

// The Japanese text naming why the engine could not open a document.
QString openErrorMessage(QPdfDocument::Error error);

}  // namespace quillory::reading
