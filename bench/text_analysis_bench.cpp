// Throughput of the receipt text analysis: NFKC and ditto repair, then dates, amounts and
// vendor, and the proposals (further date forms, registration numbers, issuers), over about
// 1 MB (UTF-8) of dense receipt-like text made here, and the proposals' own steps.
#include <benchmark/benchmark.h>

#include <QString>

#include "reading/amounts.h"
#include "reading/date_choice.h"
#include "reading/dates.h"
#include "reading/issuer.h"
#include "reading/latin_issuer.h"
#include "reading/normalise.h"
#include "reading/offered_candidates.h"
#include "reading/printer_layout_dates.h"
#include "reading/receipt_reading.h"
#include "reading/registration_number.h"
#include "reading/vendor.h"

namespace {

using namespace quillory::reading;

// "1,234,567".
QString withThousands(int value) {
    QString digits = QString::number(value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) {
        digits.insert(i, u',');
    }
    return digits;
}

// Every line holds dates, amounts, labels and vendor words; numbers change from line to line
// so that the candidate lists keep growing. Some parts are full-width or half-width, as in
// extracted receipts, so normalisation has work to do.
QString receiptText(qsizetype utf8Bytes) {
    QString text;
    qsizetype bytes = 0;
    for (int line = 0; bytes < utf8Bytes; ++line) {
        const int day = line % 28 + 1;
        const int month = line % 12 + 1;
        const int amount = 1000 + line * 7 % 90000;
        const QString row =
            QStringLiteral(
                "2024年%1月%2日 ご請求金額(税込) ¥%3 合計 ¥%4 小計 %5 消費税 %6 "
                "Amazon.co.jp 注文番号 %7 2024/%1/%2 %8 %2, 2024 令和6年%1月%2日 "
                "お買い上げ %9円 $%10.50 ｶﾞｿﾘﾝ代 １〃２３４ ㈱テスト 合計 JPY %4.00\n"
                "株式会社サンプル商事 御中 登録番号 T8-1100-0101-6860 令和 6年 %1月 %2日 "
                "2024.%1.%2 TEL 0256-46-8944\n")
                .arg(month)
                .arg(day)
                .arg(withThousands(amount + 110))
                .arg(withThousands(amount))
                .arg(amount - amount / 11)
                .arg(amount / 11)
                .arg(100000 + line)
                .arg(QStringList{QStringLiteral("January"), QStringLiteral("March"),
                                 QStringLiteral("October")}[line % 3])
                .arg(withThousands(amount * 3))
                .arg(line % 500 + 1);
        text += row;
        bytes += row.toUtf8().size();
    }
    return text;
}

const QString& benchText() {
    static const QString kText = receiptText(1024 * 1024);
    return kText;
}

void setBytes(benchmark::State& state) {
    static const qsizetype kBytes = benchText().toUtf8().size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

// What the app runs on a read receipt: normalisation, the extractors and the proposals, with
// a learned vendor to look up.
void BM_WholeAnalysis(benchmark::State& state) {
    const QString& raw = benchText();
    ReadingOptions options;
    options.today = QDate(2026, 12, 16);
    options.learned.insert(QStringLiteral("T8110001016860"), QStringLiteral("サンプル商事"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyseText(raw, options));
    }
    setBytes(state);
}
BENCHMARK(BM_WholeAnalysis)->Unit(benchmark::kMillisecond);

void BM_Normalise(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(normaliseReceiptText(benchText()));
    }
    setBytes(state);
}
BENCHMARK(BM_Normalise)->Unit(benchmark::kMillisecond);

void BM_Dates(benchmark::State& state) {
    const QString text = normaliseReceiptText(benchText());
    for (auto _ : state) {
        benchmark::DoNotOptimize(extractDates(text));
    }
    setBytes(state);
}
BENCHMARK(BM_Dates)->Unit(benchmark::kMillisecond);

void BM_Amounts(benchmark::State& state) {
    const QString text = normaliseReceiptText(benchText());
    for (auto _ : state) {
        benchmark::DoNotOptimize(extractAmounts(text));
    }
    setBytes(state);
}
BENCHMARK(BM_Amounts)->Unit(benchmark::kMillisecond);

void BM_PrinterLayoutDates(benchmark::State& state) {
    const QString text = normaliseReceiptText(benchText());
    const QStringList known = extractDates(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(extractPrinterLayoutDates(text, known));
    }
    setBytes(state);
}
BENCHMARK(BM_PrinterLayoutDates)->Unit(benchmark::kMillisecond);

void BM_IssuersAndNumbers(benchmark::State& state) {
    const QString text = normaliseReceiptText(benchText());
    for (auto _ : state) {
        benchmark::DoNotOptimize(issuerNames(text));
        benchmark::DoNotOptimize(registrationNumbers(text));
    }
    setBytes(state);
}
BENCHMARK(BM_IssuersAndNumbers)->Unit(benchmark::kMillisecond);

// The proposals' own steps: the date chosen by its label, the amount choices, the issuers of
// English and European invoices and the table and picker keywords as words.
void BM_DateChoice(benchmark::State& state) {
    const QString text = normaliseReceiptText(benchText());
    const QStringList dates = extractDates(text);
    const QStringList candidates = dates + extractPrinterLayoutDates(text, dates);
    for (auto _ : state) {
        benchmark::DoNotOptimize(datesByRole(text, candidates));
    }
    setBytes(state);
}
BENCHMARK(BM_DateChoice)->Unit(benchmark::kMillisecond);

void BM_AmountChoices(benchmark::State& state) {
    const QString text = normaliseReceiptText(benchText());
    for (auto _ : state) {
        benchmark::DoNotOptimize(extractAmountChoices(text));
    }
    setBytes(state);
}
BENCHMARK(BM_AmountChoices)->Unit(benchmark::kMillisecond);

void BM_ForeignIssuersAndKeywords(benchmark::State& state) {
    const QString text = normaliseReceiptText(benchText());
    for (auto _ : state) {
        benchmark::DoNotOptimize(latinIssuerNames(text));
        benchmark::DoNotOptimize(proposedTableVendor(text));
        benchmark::DoNotOptimize(proposedPickerVendor(text));
    }
    setBytes(state);
}
BENCHMARK(BM_ForeignIssuersAndKeywords)->Unit(benchmark::kMillisecond);

// The vendor step at its slowest: no keyword anywhere, so every keyword scans the whole text.
void BM_VendorWithoutMatch(benchmark::State& state) {
    QString text = normaliseReceiptText(benchText());
    text.replace(QStringLiteral("Amazon.co.jp"), QStringLiteral("Example Shop"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(detectVendor(text));
    }
    setBytes(state);
}
BENCHMARK(BM_VendorWithoutMatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
