/*
 * Splits a PDF into one-page PDFs with qpdf. openPdf opens the source once, with a password when
 * one is given, and turns qpdf's errors into PageSplitError; pdfPageCount and splitPdfPages both
 * start from it. splitPdfPages builds each part in an empty document and names it with partName.
 * It writes the parts one by one, and on any failure it deletes the parts already listed before
 * throwing.
 */
#include "pdf_page_split.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <memory>
// qpdf's pointers are std::shared_ptr throughout; its headers warn unless told so.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace quillory::filing {

namespace {

// Builds "{what}: {path} ({qpdf's message})" as the text of a PageSplitError.
QString failure(const QString& what, const QString& path, const std::exception& error) {
    return what + QStringLiteral(": ") + path + QStringLiteral(" (") +
           QString::fromLocal8Bit(error.what()) + u')';
}

// Opens the source; qpdf reads objects lazily, so the file stays open while the QPDF lives.
std::unique_ptr<QPDF> openPdf(const QString& path, const QString& password) {
    auto pdf = std::make_unique<QPDF>();
    // Recoverable damage is repaired in memory as a viewer would; warnings are not shown.
    pdf->setSuppressWarnings(true);
    const QByteArray file = QFile::encodeName(path);
    const QByteArray secret = password.toUtf8();
    try {
        // An empty password is passed as no password at all.
        pdf->processFile(file.constData(), password.isEmpty() ? nullptr : secret.constData());
    } catch (const QPDFExc& error) {
        // A wrong password gets its own message; other qpdf errors carry qpdf's text.
        if (error.getErrorCode() == qpdf_e_password) {
            throw PageSplitError(QStringLiteral("PDFのパスワードが違うため分けられません: ") +
                                 path);
        }
        throw PageSplitError(failure(QStringLiteral("PDFを開けません"), path, error));
    } catch (const std::exception& error) {
        throw PageSplitError(failure(QStringLiteral("PDFを開けません"), path, error));
    }
    return pdf;
}

// Example: "scan.PDF" with 12 pages, page 3, gives width 2 and "scan_p03.pdf"; a name without a
// .pdf ending keeps its whole name as the stem.
QString partName(const QString& path, int page, int pageCount) {
    QString stem = QFileInfo(path).fileName();
    if (stem.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        stem.chop(4);
    }
    const int width = int(QString::number(pageCount).size());
    return stem + QStringLiteral("_p") + QStringLiteral("%1").arg(page, width, 10, QChar(u'0')) +
           QStringLiteral(".pdf");
}

void removeAll(const QStringList& paths) {
    for (const QString& path : paths) {
        QFile::remove(path);
    }
}

}  // namespace

int pdfPageCount(const QString& path, const QString& password) {
    const std::unique_ptr<QPDF> pdf = openPdf(path, password);
    try {
        return int(QPDFPageDocumentHelper(*pdf).getAllPages().size());
    } catch (const std::exception& error) {
        throw PageSplitError(failure(QStringLiteral("PDFのページを読めません"), path, error));
    }
}

QStringList splitPdfPages(const QString& path, const QString& password, const QString& folder) {
    const std::unique_ptr<QPDF> source = openPdf(path, password);
    QStringList written;
    QString current;
    try {
        const std::vector<QPDFPageObjectHelper> pages =
            QPDFPageDocumentHelper(*source).getAllPages();
        const int pageCount = int(pages.size());
        for (int page = 1; page <= pageCount; ++page) {
            current = QDir(folder).filePath(partName(path, page, pageCount));
            // exists() follows links, so a dangling link would pass it; isSymLink catches that
            // case. The throw comes before the path joins `written`, so a file that was already
            // there is never deleted.
            if (QFileInfo::exists(current) || QFileInfo(current).isSymLink()) {
                throw PageSplitError(QStringLiteral("分けたページの名前が使われています: ") +
                                     current);
            }
            QPDF part;
            part.emptyPDF();
            // A copy of the page object with everything it refers to; streams keep their
            // encoded bytes.
            QPDFPageDocumentHelper(part).addPage(pages[size_t(page - 1)], false);
            const QByteArray target = QFile::encodeName(current);
            QPDFWriter writer(part, target.constData());
            // Preserve mode writes streams as stored, neither decoded nor recompressed.
            writer.setStreamDataMode(qpdf_s_preserve);
            // The part's header version is at least the source's.
            writer.setMinimumPDFVersion(source->getPDFVersion());
            // A protected receipt stays protected: its parts open with the same password.
            if (source->isEncrypted()) {
                writer.copyEncryptionParameters(*source);
            }
            // Listed before write(), so a write that fails partway still has its file removed.
            written.append(current);
            writer.write();
        }
    } catch (const PageSplitError&) {
        removeAll(written);
        throw;
    } catch (const std::exception& error) {
        removeAll(written);
        throw PageSplitError(failure(QStringLiteral("ページを書き出せません"), current, error));
    }
    return written;
}

}  // namespace quillory::filing
