#pragma once
// What quillory-scan does with one argument: a PDF file read as the intake reads it, or a
// UTF-8 text standing for the whole extracted buffer.

#include "reading/receipt_reading.h"

#include <QByteArray>
#include <functional>

namespace quillory::scan {

// The intake on a PDF path: the extension test first (Rejected), then the file is read and
// opened with `password` when it needs one (empty: none).
reading::ReceiptReading scanPdf(const QString& path, const QString& password = QString(),
                                const reading::ReadingOptions& options = {});

// The password held in the file at `path`: its UTF-8 content (invalid bytes become U+FFFD)
// without one final "\n" or "\r\n". Throws platform::FileSystemError with the system's
// message and the path; no error names the content.
QString readPasswordFile(const QString& path);

// The learned vendors in the file at `path`: a JSON object of registration number ("T" and
// 13 digits) → vendor name, as the app stores them. Throws platform::FileSystemError when the
// file can't be read and platform::FormatError when it holds anything else.
reading::LearnedVendors readLearnedFile(const QString& path);

// The analysis of the UTF-8 text in the file at `path` ("-" reads `readStandardInput`);
// invalid bytes become U+FFFD. A file that cannot be read ends in Failed.
reading::ReceiptReading scanText(const QString& path,
                                 const std::function<QByteArray()>& readStandardInput,
                                 const reading::ReadingOptions& options = {});

}  // namespace quillory::scan
