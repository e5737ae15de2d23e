#pragma once
// Writes each page of a PDF as a PDF of its own without drawing it again: the page objects,
// their content streams and resources are copied as they are, so what was printed or scanned
// stays byte for byte.

#include "platform/errors.h"

#include <QString>
#include <QStringList>

namespace quillory::filing {

// The PDF could not be opened (damaged, or its password is wrong) or a page could not be
// written; the message names the file.
class PageSplitError : public platform::Error {
public:
    using Error::Error;
};

// The number of pages of the PDF at `path`, opened with `password` ("" for none).
// Throws PageSplitError.
int pdfPageCount(const QString& path, const QString& password);

// Writes page 1, 2, … of the PDF at `path` (opened with `password`) into `folder` (which must
// exist) as "{name without .pdf}_p{N}.pdf", N padded to the width of the page count, and
// returns their paths in page order. A protected source gives protected parts: the same
// password opens them. The part files are new; nothing is replaced. On a failure the parts
// written so far are removed and PageSplitError is thrown.
QStringList splitPdfPages(const QString& path, const QString& password, const QString& folder);

}  // namespace quillory::filing
