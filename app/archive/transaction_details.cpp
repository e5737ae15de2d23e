/*
 * Builds the transaction-details CSV. Each entry gets a status for its registration number, its
 * date, amount and texts, then, for the rates 10 and 8, the tax-excluded base and tax from its
 * taxes. Every field is quoted by csvField and every row ends with CRLF.
 */
#include "transaction_details.h"

#include "index_book.h"
#include "reading/registration_number.h"

namespace quillory::archive {

namespace {

// This order is the column order: the 10% pair, then the 8% pair.
constexpr int kRates[] = {10, 8};

const reading::RateTax* rateOf(const IndexEntry& entry, int rate) {
    for (const reading::RateTax& tax : entry.taxes) {
        if (tax.rate == rate) {
            return &tax;
        }
    }
    return nullptr;
}

// A tax-included base of 1100 with tax 100 gives "1000", an excluded base of 1000 stays "1000",
// and an included base without a known tax gives "".
QString excludedBase(const reading::RateTax* rate) {
    if (rate == nullptr || !rate->base) {
        return {};
    }
    if (!rate->included) {
        return QString::number(*rate->base);
    }
    return rate->tax ? QString::number(*rate->base - *rate->tax) : QString();
}

QString taxOf(const reading::RateTax* rate) {
    return rate != nullptr && rate->tax ? QString::number(*rate->tax) : QString();
}

}  // namespace

QString checkDigitStatus(const QString& number) {
    if (number.isEmpty()) {
        return {};
    }
    // 14 characters: "T" followed by the 13 checked for their digit; a lowercase "t" or any other
    // length is reported as an error.
    const bool holds = number.size() == 14 && number[0] == u'T' &&
                       reading::hasValidCheckDigit(QStringView(number).sliced(1));
    return holds ? QStringLiteral("番号OK") : QStringLiteral("番号の誤り");
}

QByteArray transactionDetailsCsv(const std::vector<IndexEntry>& entries,
                                 const RegistrationStatusOf& statusOf) {
    QString text = QStringLiteral(
        "取引年月日,取引金額,取引先,登録番号,登録状況,10%対象額(税抜),10%消費税額,"
        "8%対象額(税抜),8%消費税額\r\n");
    for (const IndexEntry& entry : entries) {
        const QString& number = entry.registrationNumber;
        QString status;
        // An entry without a number gets an empty status, and statusOf is not asked.
        if (!number.isEmpty()) {
            status = statusOf ? statusOf(number, entry.date) : checkDigitStatus(number);
        }
        QStringList fields = {
            entry.readableDate(u'-'),
            entry.amount ? QString::number(*entry.amount) : QString(),
            // Texts from file names and documents anyone can write: none may run as a formula.
            spreadsheetText(entry.vendor),
            spreadsheetText(number),
            spreadsheetText(status),
        };
        for (const int rate : kRates) {
            const reading::RateTax* found = rateOf(entry, rate);
            fields << excludedBase(found) << taxOf(found);
        }
        QStringList quoted;
        for (const QString& field : fields) {
            quoted << csvField(field);
        }
        text += quoted.join(u',') + QStringLiteral("\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString proposedTransactionDetailsName(const platform::LocalDateTime& today) {
    // March 5, 2024 gives "取引明細_20240305.csv", with month and day padded to two digits.
    return QStringLiteral("取引明細_%1%2%3.csv")
        .arg(today.year, 4, 10, QLatin1Char('0'))
        .arg(today.month, 2, 10, QLatin1Char('0'))
        .arg(today.day, 2, 10, QLatin1Char('0'));
}

}  // namespace quillory::archive
