#pragma once
// Reading one receipt: from a PDF file (or an already extracted text) to the text shown and
// the proposals. Pure and thread-safe: the app runs it on a worker thread.

#include "reading/tax_rates.h"
#include "reading/vendor_candidates.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <exception>

namespace quillory::reading {

enum class ReadState { Read, NoText, Failed, Rejected };

// Where the text came from: the PDF's text layer, or OCR of its page images.
enum class TextSource { Text, Ocr };

// What the analysis needs besides the text.
struct ReadingOptions {
    // The day a plausible date may be at most a year after.
    QDate today = QDate::currentDate();
    // Guess the vendor from the document (learned registration numbers, the issuer); off,
    // the vendor table alone proposes one.
    bool inferVendor = true;
    LearnedVendors learned;
};

struct ReceiptReading {
    ReadState state = ReadState::Failed;
    // Read: the normalised, repaired text; NoText: the no-text notice; Failed and Rejected:
    // the message shown ("エラー: …").
    QString shownText;
    // The normalised, repaired text of the whole document ("" when Failed or Rejected).
    QString text;
    QStringList dates;    // empty unless Read
    QStringList amounts;  // empty unless Read
    // The amounts offered as chips, each read from one printed number; empty unless Read.
    QStringList amountChoices;
    QString vendor;  // the vendor table's match; "" unless Read
    // Dates of further forms (blanks between the parts, 元年, "2024.03.15"), after `dates`.
    QStringList printerLayoutDates;
    // What the form proposes: the first plausible date of `dates` then `printerLayoutDates` (else
    // the first real day of them), the first of `amountChoices`, and the first vendor candidate.
    QString proposedDate;
    QString proposedAmount;
    QString proposedVendor;
    QList<VendorCandidate> vendors;
    // The registration numbers in the text, for learning which vendor they belong to.
    QStringList registrationNumbers;
    // The tax per rate the text prints, checked against the proposed amount.
    TaxBreakdown taxes;
    // Failed because the document needs a password: none was given or the given one does
    // not open it. shownText is the same for both; the caller decides whether to ask.
    bool passwordRequired = false;
    // Set to Ocr by whoever recognised the pages and analysed that text instead.
    TextSource source = TextSource::Text;
};

// True when the lower-cased path ends with ".pdf".
bool hasPdfExtension(const QString& path);

// "エラー: PDFファイルではありません ({path})".
QString notPdfMessage(const QString& path);

// "エラー: {error}", how a failed read is shown.
QString failureText(const QString& error);

// A Failed reading that shows `error`'s text; passwordRequired when it is a
// PasswordRequiredError.
ReceiptReading failedReading(const std::exception& error);

// The notice shown for a PDF without any text.
QString noTextNotice();

// Normalises and repairs the extracted buffer (every page's text followed by "\n"), applies
// the no-text test, runs the extractors and makes the proposals: state Read or NoText.
ReceiptReading analyseText(const QString& extracted, const ReadingOptions& options = {});

// Reads the file at `path` whole, extracts every page's text through the PDF engine and
// analyses it: state Read, NoText or Failed (with the file system's or the engine's message).
// `password` opens an encrypted document (empty: none); it is kept nowhere, not even in the
// result. Does not test the extension. To run it through QtConcurrent::run, pass every
// argument (a pointer to this function takes three).
ReceiptReading readReceiptFile(const QString& path, const QString& password = QString(),
                               const ReadingOptions& options = {});

}  // namespace quillory::reading
