// quillory-bench-proposals [COUNT]: how often the proposed date, amount and vendor are right on
// receipt PDFs made here with the layouts of small companies' invoices, delivery notes and
// receipts: an issuer block with a company form, a phone number and a registration number, an
// addressee block (御中), and several dates. Prints the share right with the first candidate of
// each list (as proposed before) and with the proposals.
#include "pdf_fixtures.h"
#include "reading/receipt_reading.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using quillory::reading::ReceiptReading;

struct Document {
    QString text;
    QString date;    // YYYYMMDD of the transaction
    QString amount;  // the total
    QString vendor;  // the issuer as the user would file it
};

const QStringList kCompanies = {
    QStringLiteral("オフビートワークス"), QStringLiteral("ミドリ商会"),
    QStringLiteral("サクラ印刷"),         QStringLiteral("北陸システム"),
    QStringLiteral("ヤマダ工務店"),       QStringLiteral("ブルーオーシャン"),
};
const QStringList kForms = {QStringLiteral("株式会社"), QStringLiteral("有限会社"),
                            QStringLiteral("合同会社")};

QString withThousands(int value) {
    QString digits = QString::number(value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) {
        digits.insert(i, u',');
    }
    return digits;
}

// A valid registration number from twelve digits (the check digit put in front).
QString registrationNumber(quint64 base) {
    const QString digits = QStringLiteral("%1").arg(base % 1000000000000ULL, 12, 10, QChar(u'0'));
    int sum = 0;
    for (int n = 1; n <= 12; ++n) {
        sum += (digits[12 - n].unicode() - u'0') * (n % 2 == 1 ? 1 : 2);
    }
    return QStringLiteral("T%1%2").arg(9 - sum % 9).arg(digits);
}

QString writtenDate(const QDate& date, int style) {
    switch (style % 5) {
        case 0:
            return QStringLiteral("%1年%2月%3日")
                .arg(date.year())
                .arg(date.month())
                .arg(date.day());
        case 1:
            return QStringLiteral("令和 %1年 %2月 %3日")
                .arg(date.year() - 2018)
                .arg(date.month())
                .arg(date.day());
        case 2:
            return date.toString(QStringLiteral("yyyy/MM/dd"));
        case 3:
            return date.toString(QStringLiteral("yyyy.MM.dd"));
        default:
            return QStringLiteral("%1年 %2月 %3日")
                .arg(date.year())
                .arg(date.month())
                .arg(date.day());
    }
}

Document makeDocument(int index, QRandomGenerator& random) {
    const QString company = kCompanies[index % kCompanies.size()];
    const QString form = kForms[index % kForms.size()];
    const bool formFirst = index % 2 == 0;
    const QString issuer = formFirst ? form + company : company + form;
    const QDate date = QDate(2024, 1, 1).addDays(random.bounded(700));
    const int net = 1000 * random.bounded(5, 300);
    const int total = net + net / 10;
    const QString phone = QStringLiteral("TEL 0%1-%2-%3")
                              .arg(random.bounded(100, 999))
                              .arg(random.bounded(10, 99))
                              .arg(random.bounded(1000, 9999));
    QStringList lines;
    const QString kind = QStringList{QStringLiteral("請求書"), QStringLiteral("納品書"),
                                     QStringLiteral("領収書")}[index % 3];
    lines << kind;
    lines << QStringLiteral("株式会社テスト商事 御中");
    // The issuer block, with the phone number above the date as printers often place it.
    lines << issuer << QStringLiteral("〒950-0000 新潟県新潟市中央区%1-2-3").arg(index % 9 + 1)
          << phone
          << QStringLiteral("登録番号 %1")
                 .arg(registrationNumber(8110001016860ULL + index * 7919ULL));
    lines << QStringLiteral("発行日 %1").arg(writtenDate(date, index));
    if (index % 3 == 0) {
        lines << QStringLiteral("お支払期限 %1").arg(writtenDate(date.addDays(30), index + 2));
    }
    lines << QStringLiteral("品目 業務委託費 %1円").arg(withThousands(net));
    lines << QStringLiteral("消費税(10%) %1円").arg(withThousands(net / 10));
    lines << QStringLiteral("合計 ¥%1").arg(withThousands(total));
    if (index % 4 == 1) {
        lines << QStringLiteral("振込先: 株式会社みずほ銀行 新潟支店 普通 %1").arg(1234567 + index);
    }
    return {lines.join(u'\n'), date.toString(QStringLiteral("yyyyMMdd")), QString::number(total),
            issuer};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 60;
    QTemporaryDir dir;
    QRandomGenerator random(20261216);
    quillory::reading::ReadingOptions options;
    options.today = QDate(2026, 12, 16);
    int before[3] = {0, 0, 0};
    int after[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const Document document = makeDocument(i, random);
        const QString path = dir.filePath(QStringLiteral("r%1.pdf").arg(i));
        quillory::test::writeTextPdf(path, {document.text});
        const ReceiptReading reading = quillory::reading::readReceiptFile(path, QString(), options);
        before[0] += reading.dates.value(0) == document.date;
        before[1] += reading.amounts.value(0) == document.amount;
        before[2] += reading.vendor == document.vendor;
        after[0] += reading.proposedDate == document.date;
        after[1] += reading.proposedAmount == document.amount;
        after[2] += reading.proposedVendor == document.vendor;
    }
    std::printf("%d documents            date    amount  vendor\n", count);
    std::printf("first candidates    %6.1f%% %6.1f%% %6.1f%%\n", 100.0 * before[0] / count,
                100.0 * before[1] / count, 100.0 * before[2] / count);
    std::printf("proposals           %6.1f%% %6.1f%% %6.1f%%\n", 100.0 * after[0] / count,
                100.0 * after[1] / count, 100.0 * after[2] / count);
    return 0;
}
