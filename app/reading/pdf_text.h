#pragma once
// The PDF engine's part of the intake: a document held in memory becomes the text of every
// page, each followed by one line feed.

#include "platform/errors.h"

#include <QByteArray>
#include <QPdfDocument>
#include <QString>

namespace quillory::reading {

// The engine refused a document because it needs a password that was not given, or the one
// given is wrong. Its message is openErrorMessage(IncorrectPassword) and never the password.
class PasswordRequiredError : public platform::Error {
public:
    using Error::Error;
};

// The whole file at `path`, read at once. Throws platform::FileSystemError with the file
// system's message.
QByteArray readWholeFile(const QString& path);

// Opens the document from `bytes` and appends each page's text followed by exactly one "\n"
// (a page whose text is absent adds "\n" alone). A document without pages gives "".
// `password` (empty: none) opens an encrypted document; a document that opens without one is
// read without it, even when `password` is wrong for it. Throws PasswordRequiredError when the
// document needs a password that `password` is not, platform::Error with openErrorMessage()
// for any other refusal. The document, and the engine's copy of the password with it, is
// released before returning, also on failure. Safe on a worker thread that runs no event
// loop: loading from memory completes inside the call.
QString extractPdfText(const QByteArray& bytes, const QString& password = QString());

// The Japanese text naming why the engine could not open a document.
QString openErrorMessage(QPdfDocument::Error error);

}  // namespace quillory::reading
