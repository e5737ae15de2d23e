#include "pdf_text.h"

#include "platform/errors.h"

#include <QBuffer>
#include <QFile>
#include <QPdfSelection>

namespace quillory::reading {

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw platform::FileSystemError(file.errorString(), path);
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw platform::FileSystemError(file.errorString(), path);
    }
    return bytes;
}

QString openErrorMessage(QPdfDocument::Error error) {
    switch (error) {
        case QPdfDocument::Error::IncorrectPassword:
            return QStringLiteral("PDFを開くにはパスワードが必要です");
        case QPdfDocument::Error::InvalidFileFormat:
            return QStringLiteral("PDFファイルの形式が正しくないか、壊れています");
        case QPdfDocument::Error::FileNotFound:
            return QStringLiteral("PDFのデータが見つかりません");
        case QPdfDocument::Error::UnsupportedSecurityScheme:
            return QStringLiteral("このPDFの暗号化方式には対応していません");
        case QPdfDocument::Error::DataNotYetAvailable:
            return QStringLiteral("PDFのデータを最後まで読み込めませんでした");
        case QPdfDocument::Error::None:
        case QPdfDocument::Error::Unknown:
            break;
    }
    return QStringLiteral("PDFを開けませんでした(原因不明のエラー)");
}

QString extractPdfText(const QByteArray& bytes) {
    // The buffer outlives the document, which reads from it until it is destroyed.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    // A random-access device is parsed inside load(); nothing waits for an event loop.
    document.load(&buffer);
    const QPdfDocument::Status status = document.status();
    if (status == QPdfDocument::Status::Error && document.error() == QPdfDocument::Error::None) {
        return {};  // the engine's answer for a document without pages
    }
    if (status != QPdfDocument::Status::Ready) {
        const QPdfDocument::Error error = status == QPdfDocument::Status::Error
                                              ? document.error()
                                              : QPdfDocument::Error::DataNotYetAvailable;
        throw platform::Error(openErrorMessage(error));
    }
    const int pageCount = document.pageCount();
    QString text;
    for (int page = 0; page < pageCount; ++page) {
        text += document.getAllText(page).text();
        text += u'\n';
    }
    return text;
}

}  // namespace quillory::reading
