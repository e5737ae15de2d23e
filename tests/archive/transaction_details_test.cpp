// The transaction details CSV: the bytes a spreadsheet reads, with the registration number, its
// status and the tax per rate.
#include "archive/transaction_details.h"
#include "archive/index_book.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace quillory::archive {
namespace {

// Builds an index entry from a receipt path with entryFor, then sets the registration number and
// the per-rate tax lines that the CSV columns are taken from.
IndexEntry filed(const char16_t* path, const char16_t* number, QList<reading::RateTax> taxes) {
    IndexEntry entry = entryFor(QString::fromUtf16(path), 1, 1);
    entry.registrationNumber = QString::fromUtf16(number);
    entry.taxes = std::move(taxes);
    return entry;
}

// The byte-order mark before the header lets a spreadsheet read the Japanese text as UTF-8. Each
// row, the header included, ends in CRLF.
const QByteArray kHeader = QByteArrayLiteral("\xEF\xBB\xBF") +
                           QStringLiteral(
                               "取引年月日,取引金額,取引先,登録番号,登録状況,"
                               "10%対象額(税抜),10%消費税額,8%対象額(税抜),8%消費税額\r\n")
                               .toUtf8();

TEST(TransactionDetailsCsv, rowsWithNumberStatusAndTaxPerRate_bytes) {
    const std::vector<IndexEntry> entries = {
        filed(u"2024/03/20240315_1640_サクラ, 印刷.pdf", u"T8110001016860",
              {{10, 1000, 100, false}, {8, 500, 40, false}}),
        // Tax-included figures give the base less its tax; a base without its tax stays empty.
        filed(u"2024/03/20240316_1100_=Shop.pdf", u"T8110001016861",
              {{10, 1100, 100, true}, {8, 540, std::nullopt, true}}),
        filed(u"2024/04/scan0001.pdf", u"", {}),
    };
    // The first row's name holds a comma, so it is quoted. "=Shop" gets a leading apostrophe so
    // that it is not read as a formula. The tax-included 10% figure 1100 with tax 100 gives the
    // base 1100 − 100 = 1000. The 8% line has no tax, so both 8% cells stay empty. The second
    // number fails its check digit. A file named without date, time, amount and name keeps only
    // its folder's month and leaves every other cell empty.
    const QByteArray expected =
        kHeader + QStringLiteral(
                      "2024-03-15,1640,\"サクラ, 印刷\",T8110001016860,番号OK,1000,100,"
                      "500,40\r\n"
                      "2024-03-16,1100,'=Shop,T8110001016861,番号の誤り,1000,100,,\r\n"
                      "2024-04,,,,,,,,\r\n")
                      .toUtf8();
    EXPECT_EQ(transactionDetailsCsv(entries), expected);
}

// When a lookup is given, it is asked only for entries that carry a number, and it receives the
// receipt's date taken from the file name (20240315). Its answer fills the status column in place
// of the check-digit verdict. An entry without a number gets an empty status and no lookup.
TEST(TransactionDetailsCsv, statusFromTheRegistryWhenGiven_askedWithTheReceiptsDate) {
    const std::vector<IndexEntry> entries = {
        filed(u"2024/03/20240315_1100_サクラ.pdf", u"T8110001016860", {}),
        filed(u"2024/03/20240316_1100_ミドリ.pdf", u"", {}),
    };
    QStringList asked;
    const QByteArray csv =
        transactionDetailsCsv(entries, [&](const QString& number, const QString& date) {
            asked << number + u'@' + date;
            return QStringLiteral("登録あり");
        });
    EXPECT_EQ(asked, QStringList{QStringLiteral("T8110001016860@20240315")});
    EXPECT_EQ(csv, kHeader + QStringLiteral("2024-03-15,1100,サクラ,T8110001016860,登録あり,,,,\r\n"
                                            "2024-03-16,1100,ミドリ,,,,,,\r\n")
                                 .toUtf8());
}

// The proposed file name carries the day as yyyyMMdd. A number one digit short fails its check
// digit, and an empty number gets an empty status rather than an error.
TEST(TransactionDetailsCsv, noEntries_isTheHeaderAlone_andTheNameIsTheDay) {
    EXPECT_EQ(transactionDetailsCsv({}), kHeader);
    EXPECT_EQ(proposedTransactionDetailsName({2024, 3, 5, 0, 0, 0, 0}),
              QStringLiteral("取引明細_20240305.csv"));
    EXPECT_EQ(checkDigitStatus(QStringLiteral("T8110001016860")), QStringLiteral("番号OK"));
    EXPECT_EQ(checkDigitStatus(QStringLiteral("T811000101686")), QStringLiteral("番号の誤り"));
    EXPECT_EQ(checkDigitStatus(QString()), QString());
}

}  // namespace
}  // namespace quillory::archive
