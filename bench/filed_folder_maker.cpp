/*
 * Builds a benchmark save folder: twelve receipt PDFs are rendered once, then each of `count`
 * files gets a date, vendor, memo and amount from a seeded generator and a name from
 * reading::suggestedFileName, and is written by fileCopy under {year}/{month}. The set of paths
 * already made lets fileCopy number a name that is taken, and MadeFolder tallies the files and
 * bytes actually written.
 */
#include "filed_folder_maker.h"

#include "reading/file_name_rule.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSet>
#include <stdexcept>
#include <vector>

namespace quillory::bench {

namespace {

// Thirty names, drawn by random.bounded(30) below; the list and that bound must change together.
const char16_t* const kVendors[] = {
    u"Amazon",
    u"ヨドバシカメラ",
    u"モノタロウ",
    u"ASKUL",
    u"楽天市場",
    u"ビックカメラ",
    u"セブン-イレブン",
    u"ファミリーマート",
    u"ローソン",
    u"東京電力",
    u"NTT東日本",
    u"JR東日本",
    u"スターバックス",
    u"Apple",
    u"Google",
    u"Microsoft",
    u"Adobe",
    u"さくらインターネット",
    u"Zoom",
    u"Canva",
    u"OpenAI",
    u"日本郵便",
    u"ヤマト運輸",
    u"佐川急便",
    u"コクヨ",
    u"無印良品",
    u"ニトリ",
    u"タイムズ",
    u"ENEOS",
    u"株式会社_山田商店",
};

// Seven memos for random.bounded(7); several contain underscores.
const char16_t* const kMemos[] = {
    u"コピー用紙", u"切手代", u"会議_資料", u"A4_500枚", u"交通費", u"書籍", u"USBケーブル",
};

// One receipt page, drawn in the font the app's fixtures use.
QByteArray receiptPdf(int number) {
    // The PDF is written to memory so the same bytes can be copied into many files.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setResolution(144);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(11);
    painter.setFont(font);
    const QStringList lines = {
        QStringLiteral("領収書 No.%1").arg(100000 + number),
        QStringLiteral("株式会社テスト商店 御中"),
        QStringLiteral("発行日 2024年%1月%2日").arg(number % 12 + 1).arg(number % 28 + 1),
        QStringLiteral("品名 事務用品一式 数量 %1").arg(number % 9 + 1),
        QStringLiteral("小計 ¥%1 消費税 ¥%2").arg(1000 + number * 37).arg(100 + number * 3),
        QStringLiteral("合計 ¥%1").arg(1100 + number * 40),
        QStringLiteral("登録番号 T1234567890123 東京都千代田区丸の内1-2-3"),
    };
    int y = 80;
    for (const QString& line : lines) {
        painter.drawText(60, y, line);
        y += 40;
    }
    painter.end();
    return buffer.data();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write fails just like a failed open; the exception leaves makeFiledFolder, stopping
    // the fill at that file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// Writes receipt `number` as `name` in `monthFolder`, numbered as the filing numbers a name
// that is taken.
void fileCopy(const QString& monthFolder, const QString& name, int number,
              const std::vector<QByteArray>& receipts, QSet<QString>& made, MadeFolder& folder) {
    QString path = monthFolder + u'/' + name;
    // Numbers start at 2: a taken "x.pdf" becomes "x_2.pdf", then "x_3.pdf"; chopped(4) drops the
    // four-character extension.
    for (int copy = 2; made.contains(path); ++copy) {
        path = monthFolder + u'/' + name.chopped(4) + u'_' + QString::number(copy) +
               QStringLiteral(".pdf");
    }
    made.insert(path);
    // Receipts repeat every twelve numbers, and the appended line makes each file differ: numbers
    // 3 and 15 share a page but not their bytes.
    const QByteArray bytes = receipts[std::size_t(number) % receipts.size()] +
                             QByteArrayLiteral("% receipt ") + QByteArray::number(number) + '\n';
    writeFile(path, bytes);
    ++folder.files;
    folder.bytes += bytes.size();
}

}  // namespace

MadeFolder makeFiledFolder(const QString& saveFolder, int count) {
    std::vector<QByteArray> receipts;
    for (int i = 0; i < 12; ++i) {
        receipts.push_back(receiptPdf(i));
    }
    // A fixed seed and a fixed order of draws give the same names for the same count; adding or
    // moving a draw changes every later name.
    QRandomGenerator random(20240315);
    QSet<QString> made;
    MadeFolder folder;
    QString monthFolder;
    QString name;
    for (int i = 0; i < count; ++i) {
        // Now and then the same receipt is filed twice: the second copy gets a number.
        if (i > 0 && random.bounded(50) == 0) {
            fileCopy(monthFolder, name, i - 1, receipts, made, folder);
            continue;
        }
        // Years are spread evenly by index: with count 10000, files 0 to 1999 fall in 2020 and
        // files 8000 to 9999 in 2024.
        const int year = 2020 + i * 5 / count;
        const int month = int(random.bounded(12)) + 1;
        // Days stop at 28 so every month gives a valid date.
        const int day = int(random.bounded(28)) + 1;
        const QString date = QStringLiteral("%1%2%3")
                                 .arg(year)
                                 .arg(month, 2, 10, QLatin1Char('0'))
                                 .arg(day, 2, 10, QLatin1Char('0'));
        monthFolder =
            saveFolder + QStringLiteral("/%1/%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
        QDir().mkpath(monthFolder);
        if (random.bounded(100) == 0) {
            // A scan the user named and filed by hand.
            name = QStringLiteral("scan_%1.pdf").arg(i, 5, 10, QLatin1Char('0'));
        } else {
            const QString vendor = QString::fromUtf16(kVendors[random.bounded(30)]);
            const QString memo =
                random.bounded(3) == 0 ? QString::fromUtf16(kMemos[random.bounded(7)]) : QString();
            // About one name in fifty carries amount 0; the others range from 100 to 200099.
            const QString amount = random.bounded(50) == 0
                                       ? QStringLiteral("0")
                                       : QString::number(100 + random.bounded(200000));
            name = reading::suggestedFileName(date, amount, vendor, memo);
        }
        fileCopy(monthFolder, name, i, receipts, made, folder);
    }
    return folder;
}

}  // namespace quillory::bench
