// Writing each page of a PDF as a PDF of its own: the parts' names and order, each part's
// text, the content streams kept byte for byte, protected sources, and what a failure leaves.
#include "filing/pdf_page_split.h"
#include "pdf_fixtures.h"
#include "reading/pdf_text.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
// qpdf's pointers are std::shared_ptr throughout; its headers warn unless told so.
#define POINTERHOLDER_TRANSITION 4
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <string>
#include <vector>

namespace quillory::filing {
namespace {

// Each page's first line is different from the others', so the text of a part can be tied to
// exactly one page. Every page also shares the total line.
const QStringList kPageTexts = {
    QStringLiteral("株式会社一番商店\n領収書 2025年4月1日\n合計 ¥1,100"),
    QStringLiteral("二番食堂\n領収書 2025年4月2日\n合計 ¥2,200"),
    QStringLiteral("三番書店\n領収書 2025年4月3日\n合計 ¥3,300"),
};

// The raw bytes of each page's content streams, page by page.
std::vector<std::string> contentStreams(const QString& path, const QString& password) {
    // Warnings are muted so the test reads only the streams; a damaged file would still throw from
    // processFile.
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    const QByteArray file = QFile::encodeName(path);
    const QByteArray secret = password.toUtf8();
    // A null password opens a plain file; an empty string is not passed in its place.
    pdf.processFile(file.constData(), password.isEmpty() ? nullptr : secret.constData());
    std::vector<std::string> streams;
    // Pages come in document order, so index 0 is page 1.
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        std::string bytes;
        // A page may have several content streams; their bytes are joined in order into one string
        // for the page.
        for (QPDFObjectHandle& stream : page.getPageContents()) {
            // Still encoded as written (decrypted when the file is protected).
            const std::shared_ptr<Buffer> raw = stream.getRawStreamData();
            bytes.append(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
        }
        streams.push_back(bytes);
    }
    return streams;
}

// NFKC: the font maps some kanji to their radicals' code points.
QString pageText(const QString& path, const QString& password) {
    return reading::extractPdfText(reading::readWholeFile(path), password)
        .normalized(QString::NormalizationForm_KC);
}

struct SplitCase {
    const char* name;
    QString password;  // "" for a plain source
};

// Runs once on a plain source and once on a password-protected source, with the same three pages.
class PdfPageSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PdfPageSplitTest, EachPageBecomesAPdfWithItsOwnTextAndUnchangedContent) {
    const SplitCase& c = GetParam();
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    test::writeTextPdf(plain, kPageTexts);
    // The non-ASCII source name is also the stem of the part names, "まとめて_p1.pdf" and so on.
    const QString source = dir.filePath(QStringLiteral("まとめて.pdf"));
    if (c.password.isEmpty()) {
        QFile::copy(plain, source);
    } else {
        test::writeEncryptedPdf(plain, source, c.password);
    }
    const QString folder = dir.filePath(QStringLiteral("parts"));
    ASSERT_TRUE(QDir().mkpath(folder));

    EXPECT_EQ(pdfPageCount(source, c.password), 3);
    const QStringList parts = splitPdfPages(source, c.password, folder);

    // Parts come back in page order, named stem_pN in the given folder, with N counted from 1.
    ASSERT_EQ(parts, (QStringList{folder + QStringLiteral("/まとめて_p1.pdf"),
                                  folder + QStringLiteral("/まとめて_p2.pdf"),
                                  folder + QStringLiteral("/まとめて_p3.pdf")}));
    const std::vector<std::string> sourceStreams = contentStreams(source, c.password);
    ASSERT_EQ(sourceStreams.size(), 3U);
    for (qsizetype page = 0; page < parts.size(); ++page) {
        SCOPED_TRACE(page + 1);
        EXPECT_EQ(pdfPageCount(parts[page], c.password), 1);
        const QString text = pageText(parts[page], c.password);
        // A part's text must hold its own page's first line and none of the other pages'. For
        // example, part 2 holds page 2's first line only.
        for (qsizetype other = 0; other < kPageTexts.size(); ++other) {
            const QString firstLine = kPageTexts[other].section(u'\n', 0, 0);
            EXPECT_EQ(text.contains(firstLine), other == page) << text.toStdString();
        }
        EXPECT_TRUE(text.contains(QStringLiteral("合計"))) << text.toStdString();
        const std::vector<std::string> partStreams = contentStreams(parts[page], c.password);
        // Each part must have exactly one content stream, equal to the source page's joined raw
        // bytes, so splitting does not re-encode the content.
        ASSERT_EQ(partStreams.size(), 1U);
        EXPECT_EQ(partStreams[0], sourceStreams[size_t(page)]);
    }
    // The source is left as it was.
    EXPECT_EQ(pdfPageCount(source, c.password), 3);
    // A part split from a protected source must refuse to be read without the password, which
    // shows the protection was kept.
    if (!c.password.isEmpty()) {
        // A protected source gives protected parts.
        EXPECT_THROW(pageText(parts[0], QString()), reading::PasswordRequiredError);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, PdfPageSplitTest,
                         ::testing::Values(SplitCase{"plain", QString()},
                                           SplitCase{"protected", QStringLiteral("ひみつ123")}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each failure case builds its own broken source, or blocks a part's name, before splitting.
struct FailureCase {
    const char* name;
    // Prepares the source at `source` and the folder; returns the password to split with.
    QString (*prepare)(const QString& source, const QString& folder);
};

QString wrongPassword(const QString& source, const QString& folder) {
    // The plain PDF is written beside the parts folder, not inside it, so it stays out of the
    // folder's listing.
    const QString plain = folder + QStringLiteral("/../plain.pdf");
    test::writeTextPdf(plain, kPageTexts);
    test::writeEncryptedPdf(plain, source, QStringLiteral("right"));
    return QStringLiteral("wrong");
}

QString damagedSource(const QString& source, const QString& /*folder*/) {
    test::writeDamagedPdf(source);
    return QString();
}

// The third part's name is taken, so the first two parts may already be written before the clash.
// The test then requires that those two are gone again.
QString lastNameTaken(const QString& source, const QString& folder) {
    test::writeTextPdf(source, kPageTexts);
    test::writeFileBytes(folder + QStringLiteral("/src_p3.pdf"), "someone else's file");
    return QString();
}

class PdfPageSplitFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PdfPageSplitFailureTest, ThrowsAndLeavesNoPartBehind) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("parts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = dir.filePath(QStringLiteral("src.pdf"));
    const QString password = GetParam().prepare(source, folder);
    // This listing is taken after prepare, so the blocking file in the name-taken case belongs to
    // it and must be the only file left.
    const QStringList before = QDir(folder).entryList(QDir::Files);

    EXPECT_THROW(splitPdfPages(source, password, folder), PageSplitError);

    // Only names are compared: after the throw, the folder must hold no new file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
    EXPECT_TRUE(QFileInfo::exists(source));
}

INSTANTIATE_TEST_SUITE_P(Failures, PdfPageSplitFailureTest,
                         ::testing::Values(FailureCase{"wrong_password", &wrongPassword},
                                           FailureCase{"damaged", &damagedSource},
                                           FailureCase{"name_taken", &lastNameTaken}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillory::filing
