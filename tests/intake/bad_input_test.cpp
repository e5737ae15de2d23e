// Hostile and broken input: each ends in a state with a message, and nothing crashes or hangs.
#include "pdf_fixtures.h"
#include "reading/file_name_rule.h"
#include "reading/receipt_reading.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace quillory::reading {
namespace {

// The text every broken-file row expects except the password row.
const QString kBrokenPdf = QStringLiteral("エラー: PDFファイルの形式が正しくないか、壊れています");

// Fills the given number of bytes from the given generator, so a fixed seed gives the same file
// contents on every run.
QByteArray randomBytes(QRandomGenerator& random, qsizetype size) {
    QByteArray bytes(size, '\0');
    for (char& byte : bytes) {
        byte = char(random.bounded(256));
    }
    return bytes;
}

// A state the intake can end in, with the text it shows for it.
void expectCoherent(const ReceiptReading& reading) {
    // Read must show its own text, and that text must not be blank after trimming; it returns
    // early because a read may carry dates, amounts and a vendor. NoText shows noTextNotice().
    // Failed shows a message longer than its 5-character "エラー: " prefix and keeps no text.
    // Rejected never comes from reading a file. Every state except Read must carry no dates,
    // amounts or vendor.
    switch (reading.state) {
        case ReadState::Read:
            EXPECT_EQ(reading.shownText, reading.text);
            EXPECT_FALSE(trimWhiteSpace(reading.text).isEmpty());
            return;
        case ReadState::NoText:
            EXPECT_EQ(reading.shownText, noTextNotice());
            break;
        case ReadState::Failed:
            EXPECT_TRUE(reading.shownText.startsWith(QStringLiteral("エラー: ")))
                << reading.shownText.toStdString();
            EXPECT_GT(reading.shownText.size(), 5);
            EXPECT_EQ(reading.text, QString());
            break;
        case ReadState::Rejected:
            ADD_FAILURE() << "reading a file never rejects it";
            break;
    }
    EXPECT_TRUE(reading.dates.isEmpty());
    EXPECT_TRUE(reading.amounts.isEmpty());
    EXPECT_TRUE(reading.vendor.isEmpty());
}

// Each test gets its own temporary folder. writeFile stores bytes under a name and returns the
// path; path only builds one.
class BadInputTest : public testing::Test {
protected:
    QString writeFile(const QString& name, const QByteArray& bytes) const {
        const QString path = dir_.filePath(name);
        test::writeFileBytes(path, bytes);
        return path;
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

TEST_F(BadInputTest, brokenFiles_failWithTheirCause) {
    // Seed 7 gives the same random files on each run.
    QRandomGenerator random(7);
    const QString plain =
        writeFile(QStringLiteral("plain.pdf"), test::textPdfBytes({QStringLiteral("合計 ¥500")}));
    const QString locked = path(QStringLiteral("locked.pdf"));
    // An encrypted copy of the plain PDF with the password "pw". It expects its own message rather
    // than the broken-file text.
    test::writeEncryptedPdf(plain, locked, QStringLiteral("pw"));

    struct Row {
        const char* name;
        QString path;
        QString shownText;
    };
    const Row rows[] = {
        {"random bytes", writeFile(QStringLiteral("random.pdf"), randomBytes(random, 4096)),
         kBrokenPdf},
        {"header and random bytes",
         writeFile(QStringLiteral("header.pdf"), "%PDF-1.7\n" + randomBytes(random, 4096)),
         kBrokenPdf},
        {"truncated", writeFile(QStringLiteral("cut.pdf"), test::damagedPdfBytes()), kBrokenPdf},
        {"only NUL bytes", writeFile(QStringLiteral("nul.pdf"), QByteArray(2048, '\0')),
         kBrokenPdf},
        {"password", locked, QStringLiteral("エラー: PDFを開くにはパスワードが必要です")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ReceiptReading reading = readReceiptFile(row.path);
        EXPECT_EQ(reading.state, ReadState::Failed);
        EXPECT_EQ(reading.shownText, row.shownText);
        expectCoherent(reading);
    }
}

// analyseText gets already extracted text. Each odd text must be Read and shown unchanged, with a
// text length equal to that of the input's NFKC form.
TEST(BadText, strangeTexts_areReadAndShownAsTheyAre) {
    QString huge;
    const QString line = QStringLiteral("2024年3月5日 合計 ¥1,234 Amazon.co.jp 領収書 テスト\n");
    // Repeats the line until there are at least 3*1024*1024 = 3,145,728 UTF-16 units.
    while (huge.size() < 3 * 1024 * 1024) {
        huge += line;
    }
    // Unpaired surrogates; the last row puts the low one before the high one, so even together
    // they do not form a pair.
    const QChar loneHigh(char16_t(0xD800));
    const QChar loneLow(char16_t(0xDC00));
    const QString surrogates = QStringLiteral("合計 ") + loneHigh + QStringLiteral("¥980 ") +
                               loneLow + QStringLiteral("\n");
    const QString nuls = QStringLiteral("2024/03/05") + QChar(u'\0') +
                         QStringLiteral("合計 ¥1,500") + QChar(u'\0') + u'\n';

    struct Row {
        const char* name;
        QString extracted;
    };
    const Row rows[] = {
        {"several megabytes", huge},
        {"lone surrogates", surrogates},
        {"NUL characters", nuls},
        {"only NUL characters", QString(64, QChar(u'\0'))},
        {"reversed surrogate pair", QString(loneLow) + loneHigh},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ReceiptReading reading = analyseText(row.extracted);
        EXPECT_EQ(reading.state, ReadState::Read);
        EXPECT_EQ(reading.shownText, reading.text);
        EXPECT_EQ(reading.text.size(),
                  row.extracted.normalized(QString::NormalizationForm_KC).size());
    }
    const ReceiptReading big = analyseText(huge);
    // Even in the large text, the first date found is 2024年3月5日 as "20240305" and the vendor is
    // "Amazon".
    EXPECT_EQ(big.dates.value(0), QStringLiteral("20240305"));
    EXPECT_EQ(big.vendor, QStringLiteral("Amazon"));
}

// Mutated copies of good fixtures (bytes flipped, cut, junk inserted, slices repeated) are read
// until 300 files or 20 seconds have passed, whichever comes first.
TEST_F(BadInputTest, mutatedPdfs_endInACoherentStateWithoutCrashing) {
    // Four seeds: a text PDF, its encrypted copy, a PDF with two blank pages, and the bytes from
    // noPagesPdfBytes. Rounds cycle through them with round % 4.
    const QString plain = writeFile(QStringLiteral("seed-text.pdf"),
                                    test::textPdfBytes({QStringLiteral("領収書\n合計 ¥1,234"),
                                                        QStringLiteral("2024年3月5日")}));
    const QString locked = path(QStringLiteral("seed-locked.pdf"));
    test::writeEncryptedPdf(plain, locked, QStringLiteral("pw"));
    test::writeBlankPagesPdf(path(QStringLiteral("seed-blank.pdf")), 2);
    QList<QByteArray> seeds;
    for (const QString& name : {QStringLiteral("seed-text.pdf"), QStringLiteral("seed-locked.pdf"),
                                QStringLiteral("seed-blank.pdf")}) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        seeds.append(file.readAll());
    }
    seeds.append(test::noPagesPdfBytes());

    // A fixed seed makes the mutations repeatable. The 20-second cap can stop the loop early on a
    // slow machine, so later rounds may not run.
    QRandomGenerator random(20241215);
    QElapsedTimer clock;
    clock.start();
    int stateCounts[4] = {};
    for (int round = 0; round < 300 && clock.elapsed() < 20000; ++round) {
        QByteArray bytes = seeds[round % seeds.size()];
        // Case 0 overwrites 1 to 16 random bytes, because the upper bound is exclusive. Case 1
        // cuts the file at a random length shorter than it. Case 2 inserts 1 to 199 random bytes.
        // Case 3 copies a slice of up to 399 bytes from the same file, shortened by mid at the
        // end, and inserts it at a random position.
        switch (random.bounded(4)) {
            case 0:
                for (int flips = random.bounded(1, 17); flips > 0; --flips) {
                    bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
                }
                break;
            case 1:
                bytes.truncate(random.bounded(int(bytes.size())));
                break;
            case 2:
                bytes.insert(random.bounded(int(bytes.size())),
                             randomBytes(random, random.bounded(1, 200)));
                break;
            default: {
                const int from = random.bounded(int(bytes.size()));
                bytes.insert(random.bounded(int(bytes.size())),
                             bytes.mid(from, random.bounded(1, 400)));
                break;
            }
        }
        SCOPED_TRACE(round);
        const ReceiptReading reading =
            readReceiptFile(writeFile(QStringLiteral("mutant.pdf"), bytes));
        expectCoherent(reading);
        // One counter for each of the four states handled by expectCoherent's switch, indexed by
        // the state's value.
        ++stateCounts[int(reading.state)];
    }
    // Mutations must also miss the damage now and then, or the readable paths go unexercised.
    EXPECT_GT(stateCounts[int(ReadState::Read)] + stateCounts[int(ReadState::NoText)], 0);
    // At least one mutant must fail too, so the mutations really do damage.
    EXPECT_GT(stateCounts[int(ReadState::Failed)], 0);
}

}  // namespace
}  // namespace quillory::reading
