/*
 * Builds PDF fixtures for tests, either as bytes or written to a file through writeFileBytes. Text
 * and blank pages are painted on a QPdfWriter into an in-memory buffer by writePages. The PDF with
 * an empty page tree is put together by hand, byte by byte. Encrypted and restricted copies come
 * from running the external qpdf tool on a PDF that already exists. The damaged PDF is the first
 * half of a text PDF. Every failure goes through fail, so a test gets a std::runtime_error instead
 * of a broken fixture.
 */
#include "pdf_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <stdexcept>

namespace quillory::test {

namespace {

// Marked noreturn so callers need no return statement after calling it.
[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// Blank pages go through this too, so every painted fixture, even one without text, needs the font
// installed.
QFont receiptFont(int pointSize) {
    QFont font(QStringLiteral("Noto Sans CJK JP"), pointSize);
    // Shaping swaps some glyphs (digits next to Latin letters) for variants the writer
    // cannot map back to characters; the engine would then extract control codes.
    font.setStyleStrategy(QFont::PreferNoShaping);
    // QFontInfo reports the family that was actually matched, so a missing font shows up here
    // instead of another family being used without notice.
    if (!QFontInfo(font).family().startsWith(QStringLiteral("Noto Sans CJK"))) {
        fail(QStringLiteral("font Noto Sans CJK JP is not installed"));
    }
    return font;
}

// Pages past the end of pageTexts get no text; for example, empty texts with a pageCount of 3 give
// three blank pages.
QByteArray writePages(const QStringList& pageTexts, int pageCount, int pointSize) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setCreator(QStringLiteral("quillory tests"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            fail(QStringLiteral("cannot paint on a PDF"));
        }
        const QFont font = receiptFont(pointSize);
        painter.setFont(font);
        // The metrics are taken against the writer, so ascent and line spacing are in the same
        // device units as the painter's coordinates.
        const QFontMetricsF metrics(font, &writer);
        for (int page = 0; page < pageCount; ++page) {
            if (page > 0) {
                writer.newPage();
            }
            // A missing entry splits into one empty line, and drawing an empty line leaves the
            // page blank.
            const QString text = page < pageTexts.size() ? pageTexts[page] : QString();
            // The first baseline sits one ascent down, so the first line's top touches the top
            // margin.
            qreal y = metrics.ascent();
            for (const QString& line : text.split(u'\n')) {
                painter.drawText(QPointF(0, y), line);
                y += metrics.lineSpacing() * 1.2;
            }
        }
        painter.end();
    }
    if (bytes.isEmpty()) {
        fail(QStringLiteral("the PDF writer wrote nothing"));
    }
    return bytes;
}

// Fails when qpdf cannot start, runs for more than 30 s, crashes or exits with a nonzero code; the
// message carries QProcess's error and qpdf's stderr.
void runQpdf(const QStringList& arguments) {
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), arguments);
    if (!qpdf.waitForFinished(30000) || qpdf.exitStatus() != QProcess::NormalExit ||
        qpdf.exitCode() != 0) {
        fail(QStringLiteral("qpdf failed: ") + qpdf.errorString() + u' ' +
             QString::fromLocal8Bit(qpdf.readAllStandardError()));
    }
}

}  // namespace

// A short write or a failed flush also counts as failure; Truncate drops any older content.
void writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        fail(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString());
    }
}

QByteArray textPdfBytes(const QStringList& pageTexts, int pointSize) {
    return writePages(pageTexts, int(pageTexts.size()), pointSize);
}

void writeTextPdf(const QString& path, const QStringList& pageTexts, int pointSize) {
    writeFileBytes(path, textPdfBytes(pageTexts, pointSize));
}

void writeBlankPagesPdf(const QString& path, int pageCount) {
    writeFileBytes(path, writePages({}, pageCount, 12));
}

// Trace: the header "%PDF-1.4\n" is 9 bytes, so object 1 starts at 9; object 1 is 49 bytes, so
// object 2 starts at 58.
QByteArray noPagesPdfBytes() {
    // Byte offsets in the cross-reference table are counted as the objects are appended.
    const QList<QByteArray> objects = {
        "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n",
        "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (const QByteArray& object : objects) {
        offsets.append(pdf.size());
        pdf += object;
    }
    const qsizetype xref = pdf.size();
    // The count includes the free object 0, whose entry heads the table.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) {
        // Each entry is padded to the fixed 20-byte form, for example offset 9 becomes "0000000009
        // 00000 n ".
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    // startxref gives the offset of the "xref" keyword recorded above.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

void writeNoPagesPdf(const QString& path) {
    writeFileBytes(path, noPagesPdfBytes());
}

// qpdf takes the user password, then the owner password, then the key length; "--" ends the
// encryption options before the input and output paths.
void writeEncryptedPdf(const QString& source, const QString& target, const QString& userPassword,
                       const QString& ownerPassword) {
    runQpdf({QStringLiteral("--encrypt"), userPassword, ownerPassword, QStringLiteral("256"),
             QStringLiteral("--"), source, target});
}

void writeRestrictedPdf(const QString& source, const QString& target) {
    // The empty user password is what lets the file open without a password.
    runQpdf({QStringLiteral("--encrypt"), QString(), QStringLiteral("owner-secret"),
             QStringLiteral("256"), QStringLiteral("--print=none"), QStringLiteral("--modify=none"),
             QStringLiteral("--extract=n"), QStringLiteral("--"), source, target});
}

// Keeps half the bytes of a one-page text PDF, so the end of the file is missing.
QByteArray damagedPdfBytes() {
    const QByteArray whole = textPdfBytes({QStringLiteral("領収書 合計 ¥1,234")});
    return whole.left(whole.size() / 2);
}

void writeDamagedPdf(const QString& path) {
    writeFileBytes(path, damagedPdfBytes());
}

}  // namespace quillory::test
