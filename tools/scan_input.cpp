#include "scan_input.h"

#include "platform/errors.h"
#include "reading/pdf_text.h"

namespace quillory::scan {

reading::ReceiptReading scanPdf(const QString& path, const QString& password) {
    if (!reading::hasPdfExtension(path)) {
        reading::ReceiptReading rejected;
        rejected.state = reading::ReadState::Rejected;
        rejected.shownText = reading::notPdfMessage(path);
        return rejected;
    }
    return reading::readReceiptFile(path, password);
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

reading::ReceiptReading scanText(const QString& path,
                                 const std::function<QByteArray()>& readStandardInput) {
    QString text;
    try {
        text = QString::fromUtf8(path == QStringLiteral("-") ? readStandardInput()
                                                             : reading::readWholeFile(path));
    } catch (const std::exception& error) {
        reading::ReceiptReading failed;
        failed.state = reading::ReadState::Failed;
        failed.shownText = reading::failureText(platform::errorText(error));
        return failed;
    }
    return reading::analyseText(text);
}

}  // namespace quillory::scan
