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

namespace {

// The engine keeps every object it has parsed until the document closes, so on long
// documents memory grows and each page comes slower (a third slower after 4000 pages).
// Opening the document again from the same bytes now and then starts it afresh.
constexpr int kPagesPerOpening = 1000;

// Loads `document` from `buffer`, opened with `password` (empty: none). False for a document
// without pages; throws with the cause for any other refusal.
bool openDocument(QPdfDocument& document, QBuffer& buffer, const QString& password) {
    // close() forgets the password, so it is given again before every load.
    document.setPassword(password);
    // A random-access device is parsed inside load(); nothing waits for an event loop.
    document.load(&buffer);
    const QPdfDocument::Status status = document.status();
    if (status == QPdfDocument::Status::Error && document.error() == QPdfDocument::Error::None) {
        return false;  // the engine's answer for a document without pages
    }
    if (status != QPdfDocument::Status::Ready) {
        const QPdfDocument::Error error = status == QPdfDocument::Status::Error
                                              ? document.error()
                                              : QPdfDocument::Error::DataNotYetAvailable;
        if (error == QPdfDocument::Error::IncorrectPassword) {
            throw PasswordRequiredError(openErrorMessage(error));
        }
        throw platform::Error(openErrorMessage(error));
    }
    return true;
}

}  // namespace

QString extractPdfText(const QByteArray& bytes, const QString& password) {
    // The buffer outlives the document, which reads from it until it is destroyed.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    // The engine refuses a wrong password even for a document that opens without one (owner
    // restrictions only); such a document is opened without it.
    QString opening = password;
    bool hasPages = false;
    try {
        hasPages = openDocument(document, buffer, opening);
    } catch (const PasswordRequiredError&) {
        if (password.isEmpty()) {
            throw;
        }
        opening.clear();
        hasPages = openDocument(document, buffer, opening);
    }
    if (!hasPages) {
        return {};
    }
    const int pageCount = document.pageCount();
    QString text;
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0 && page % kPagesPerOpening == 0) {
            document.close();
            if (!openDocument(document, buffer, opening) || document.pageCount() != pageCount) {
                throw platform::Error(openErrorMessage(QPdfDocument::Error::Unknown));
            }
        }
        text += document.getAllText(page).text();
        text += u'\n';
    }
    return text;
}

}  // namespace quillory::reading
