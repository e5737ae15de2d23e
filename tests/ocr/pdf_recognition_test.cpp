// Recognising scans made here: a receipt PDF drawn with text, rendered to images and wrapped in
// a PDF without a text layer, read back with the real Tesseract.
#include "ocr/pdf_recognition.h"
#include "ocr/ocr_engine.h"
#include "ocr/ocr_text_repair.h"
#include "pdf_fixtures.h"
#include "platform/errors.h"
#include "scanned_pdf.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <atomic>
#include <mutex>
#include <thread>

namespace quillory::ocr {
namespace {

QString withoutBlanks(QString text) {
    text.remove(u' ');
    text.remove(u'\n');
    return text;
}

class PdfRecognitionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        pool_.setMaxThreadCount(2);
        pool_.setExpiryTimeout(-1);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    RecognisedPdf recognise(const QString& file, ProgressCallback progress = {},
                            std::shared_ptr<const RecognitionCancel> cancel = {}) {
        QFuture<RecognisedPdf> future = recognisePdfFile(
            pool_, file, QString(), kDefaultDpi,
            cancel ? cancel : std::make_shared<const RecognitionCancel>(), std::move(progress));
        return future.result();
    }

    QTemporaryDir dir_;
    QThreadPool pool_;
};

TEST_F(PdfRecognitionTest, scannedReceipt_givesItsDateTotalAndRegistrationNumber) {
    const QString scan = path(QStringLiteral("scan.pdf"));
    test::writeScannedReceiptPdf(scan);
    const RecognisedPdf result = recognise(scan);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.pageCount, 1);
    EXPECT_TRUE(result.text.endsWith(u'\n'));
    const QString text = repairOcrText(result.text);
    EXPECT_TRUE(text.contains(QStringLiteral("2024年1月15日"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("12,345"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("テスト文具店"))) << text.toStdString();
    // The "T" before it is sometimes read as "1" or dropped: the engine's, not the repairs'.
    EXPECT_TRUE(text.contains(QStringLiteral("1234567890123"))) << text.toStdString();
}

TEST_F(PdfRecognitionTest, twoPages_onTwoWorkers_keepPageOrderAndReportProgress) {
    const QString source = path(QStringLiteral("two-source.pdf"));
    test::writeTextPdf(source, {QStringLiteral("発行日 2024年1月15日\n合計 ¥1,000"),
                                QStringLiteral("発行日 2024年2月20日\n合計 ¥2,000")});
    const QString scan = path(QStringLiteral("two.pdf"));
    test::writeScanOf(source, scan, 200);
    std::mutex mutex;
    std::vector<std::pair<int, int>> reports;
    const RecognisedPdf result = recognise(scan, [&](int done, int count) {
        const std::lock_guard lock(mutex);
        reports.emplace_back(done, count);
    });
    EXPECT_EQ(result.pageCount, 2);
    const QString text = withoutBlanks(result.text);
    const qsizetype first = text.indexOf(QStringLiteral("1月15日"));
    const qsizetype second = text.indexOf(QStringLiteral("2月20日"));
    EXPECT_GE(first, 0) << result.text.toStdString();
    EXPECT_GT(second, first) << result.text.toStdString();
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(PdfRecognitionTest, pageWithoutDateOrAmount_isReadAgainAsOneBlock_afterTheFirstReading) {
    const QString source = path(QStringLiteral("notes-source.pdf"));
    test::writeTextPdf(source, {QStringLiteral("テスト文具店\nありがとうございました"),
                                QStringLiteral("発行日 2024年1月15日\n合計 ¥1,000")});
    const QString scan = path(QStringLiteral("notes.pdf"));
    test::writeScanOf(source, scan, 200);
    const RecognisedPdf result = recognise(scan);
    const QString text = withoutBlanks(result.text);
    // The page without date and amount is read twice, its readings one after the other and
    // before the next page; the page with both is read once.
    EXPECT_EQ(text.count(QStringLiteral("文具店")), 2) << result.text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("1月15日")), 1) << result.text.toStdString();
    EXPECT_LT(text.lastIndexOf(QStringLiteral("文具店")), text.indexOf(QStringLiteral("1月15日")));
}

TEST_F(PdfRecognitionTest, blankScan_givesBlankText) {
    const QString scan = path(QStringLiteral("blank.pdf"));
    test::writeBlankScanPdf(scan, 2);
    const RecognisedPdf result = recognise(scan);
    EXPECT_EQ(result.pageCount, 2);
    EXPECT_FALSE(result.cancelled);
    EXPECT_TRUE(result.text.trimmed().isEmpty()) << result.text.toStdString();
}

TEST_F(PdfRecognitionTest, cancelBetweenPages_stopsTheRest) {
    const QString source = path(QStringLiteral("three-source.pdf"));
    test::writeTextPdf(source, {QStringLiteral("1ページ目"), QStringLiteral("2ページ目"),
                                QStringLiteral("3ページ目")});
    const QString scan = path(QStringLiteral("three.pdf"));
    test::writeScanOf(source, scan, 150);
    pool_.setMaxThreadCount(1);
    auto cancel = std::make_shared<RecognitionCancel>();
    int reports = 0;
    const RecognisedPdf result = recognise(
        scan,
        [&](int done, int) {
            ++reports;
            if (done == 1) {
                cancel->cancel();
            }
        },
        cancel);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.pageCount, 3);
    // Pages 2 and 3 were skipped: each reported at once, without text.
    EXPECT_EQ(reports, 4);
    EXPECT_FALSE(result.text.contains(QStringLiteral("3")));
}

TEST_F(PdfRecognitionTest, cancelMidPage_stopsAtTheNextWord) {
    // A dense page, so that there are many words after the one where the cancel comes.
    QStringList lines;
    for (int i = 0; i < 30; ++i) {
        lines << QStringLiteral("商品%1 テスト用品 数量 1 単価 ¥1,%2 金額").arg(i).arg(100 + i);
    }
    const QString source = path(QStringLiteral("dense.pdf"));
    test::writeTextPdf(source, {lines.join(u'\n')});
    const QString scan = path(QStringLiteral("dense-scan.pdf"));
    test::writeScanOf(source, scan, 200);
    QFile file(scan);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    PdfPages pages(file.readAll(), QString());
    const QImage image = pages.renderGrey(0, 200);
    OcrEngine& engine = engineForThisThread();
    ASSERT_TRUE(engine.recognise(image, 200).has_value());
    const int whole = engine.progress();

    // Raised as soon as the first words are read; the time it takes is measured by
    // bench/ocr.sh, here only where in the page the recognition stopped. A second engine, so
    // that the progress starts from 0.
    OcrEngine fresh;
    RecognitionCancel cancel;
    std::atomic<bool> finished{false};
    int raisedAt = -1;
    std::thread canceller([&] {
        while (!finished.load() && fresh.progress() == 0) {
            std::this_thread::yield();
        }
        raisedAt = fresh.progress();
        cancel.cancel();
    });
    const std::optional<QString> text = fresh.recognise(image, 200, &cancel);
    finished.store(true);
    canceller.join();
    EXPECT_FALSE(text.has_value());
    ASSERT_GT(raisedAt, 0) << "the recognition ended before it was cancelled";
    // Stopped within a few words of the cancel, far from the end of the page.
    EXPECT_LT(fresh.progress(), raisedAt + (whole - raisedAt) / 2)
        << "cancelled at " << raisedAt << " of " << whole;
}

TEST_F(PdfRecognitionTest, missingLanguage_endsTheFutureWithTheClearError) {
    const QString scan = path(QStringLiteral("scan.pdf"));
    test::writeBlankScanPdf(scan, 2);
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const QByteArray old = qgetenv("TESSDATA_PREFIX");
    const bool had = qEnvironmentVariableIsSet("TESSDATA_PREFIX");
    qputenv("TESSDATA_PREFIX", QFile::encodeName(empty.path()));
    // A new pool: its threads have no engines yet.
    QThreadPool fresh;
    QFuture<RecognisedPdf> future = recognisePdfFile(fresh, scan, QString(), kDefaultDpi,
                                                     std::make_shared<const RecognitionCancel>());
    try {
        future.waitForFinished();  // rethrows what the work threw
    } catch (...) {
    }
    if (had) {
        qputenv("TESSDATA_PREFIX", old);
    } else {
        qunsetenv("TESSDATA_PREFIX");
    }
    EXPECT_THROW(future.result(), MissingLanguageError);
}

TEST_F(PdfRecognitionTest, unreadableFile_endsTheFutureWithTheFileError) {
    QFuture<RecognisedPdf> future =
        recognisePdfFile(pool_, path(QStringLiteral("missing.pdf")), QString(), kDefaultDpi,
                         std::make_shared<const RecognitionCancel>());
    EXPECT_THROW(future.result(), platform::FileSystemError);
}

}  // namespace
}  // namespace quillory::ocr
