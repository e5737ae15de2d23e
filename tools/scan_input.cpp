/*
 * Turns one command-line argument into a ReceiptReading, and loads the password and learned-vendor
 * files the scan tool needs. scanPdf turns a wrong extension into a Rejected reading without
 * touching the file, and scanText turns a read error into a Failed reading. readPasswordFile and
 * readLearnedFile let their errors reach the caller.
 */
#include "scan_input.h"

#include "platform/errors.h"
#include "reading/pdf_text.h"

namespace quillory::scan {

reading::ReceiptReading scanPdf(const QString& path, const QString& password,
                                const reading::ReadingOptions& options) {
    // The extension is tested before anything is read, so a non-PDF is never opened.
    if (!reading::hasPdfExtension(path)) {
        reading::ReceiptReading rejected;
        rejected.state = reading::ReadState::Rejected;
        rejected.shownText = reading::notPdfMessage(path);
        return rejected;
    }
    return reading::readReceiptFile(path, password, options);
}

QString readPasswordFile(const QString& path) {
    QByteArray content = reading::readWholeFile(path);
    // Editors and `echo` end the file with a line break that is not part of the password.
    if (content.endsWith("\r\n")) {
        content.chop(2);
    } else if (content.endsWith('\n')) {
        content.chop(1);
    }
    return QString::fromUtf8(content);
}

reading::LearnedVendors readLearnedFile(const QString& path) {
    const std::optional<reading::LearnedVendors> learned =
        reading::parseLearnedVendors(QString::fromUtf8(reading::readWholeFile(path)));
    // A parse that returns nothing becomes a FormatError naming only the path, never the content.
    if (!learned) {
        throw platform::FormatError(
            QStringLiteral("not a JSON object of registration numbers (T and 13 digits) and "
                           "vendor names: ") +
            path);
    }
    return *learned;
}

reading::ReceiptReading scanText(const QString& path,
                                 const std::function<QByteArray()>& readStandardInput,
                                 const reading::ReadingOptions& options) {
    QString text;
    try {
        // "-" always selects the callback, so this path can't read a file actually named "-".
        text = QString::fromUtf8(path == QStringLiteral("-") ? readStandardInput()
                                                             : reading::readWholeFile(path));
    } catch (const std::exception& error) {
        reading::ReceiptReading failed;
        failed.state = reading::ReadState::Failed;
        failed.shownText = reading::failureText(platform::errorText(error));
        return failed;
    }
    return reading::analyseText(text, options);
}

}  // namespace quillory::scan
