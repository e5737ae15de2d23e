// quillory-bench-make-pdf OUT.pdf PAGES [NOISE_KB]: writes an A4 PDF of PAGES pages, each with
// about 40 lines of Japanese receipt text; NOISE_KB adds an incompressible image of that size
// to every page, to make large files with fewer pages.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <cstdio>

namespace {

// Five header lines come first, then items until the list reaches 36 lines (31 items), then four
// total and payment lines, 40 in all.
QStringList pageLines(int page) {
    const int month = page % 12 + 1;
    const int day = page % 28 + 1;
    QStringList lines = {
        QStringLiteral("領収書 No.%1").arg(100000 + page),
        QStringLiteral("発行日 2024年%1月%2日").arg(month).arg(day),
        QStringLiteral("株式会社テスト商店 東京都千代田区丸の内1-2-3"),
        QStringLiteral("TEL 03-1234-5678 登録番号 T1234567890123"),
        QStringLiteral("Amazon.co.jp ご注文番号 249-1234567-%1").arg(page, 7, 10, QChar(u'0')),
    };
    int total = 0;
    for (int item = 1; lines.size() < 36; ++item) {
        // Each price is 100 to 9099; page 0, item 1 gives 113 % 9000 + 100 = 213.
        const int price = (page * 37 + item * 113) % 9000 + 100;
        total += price;
        lines.append(QStringLiteral("商品%1 テスト用品 数量 1 単価 ¥%2 金額 ¥%3")
                         .arg(item)
                         .arg(QLocale::c().toString(price))
                         .arg(QLocale::c().toString(price)));
    }
    // C-locale formatting keeps the figures the same on any system.
    lines.append(QStringLiteral("小計 ¥%1").arg(QLocale::c().toString(total)));
    // Tax is the integer tenth of the total: 1234 gives 123 and a grand total of 1357.
    lines.append(QStringLiteral("消費税(10%) ¥%1").arg(QLocale::c().toString(total / 10)));
    lines.append(QStringLiteral("合計 ¥%1").arg(QLocale::c().toString(total + total / 10)));
    lines.append(QStringLiteral("%1/%2/%3 お支払い クレジットカード")
                     .arg(2024)
                     .arg(month, 2, 10, QChar(u'0'))
                     .arg(day, 2, 10, QChar(u'0')));
    return lines;
}

QImage noiseImage(int kilobytes, QRandomGenerator& random) {
    // RGB888 uses three bytes a pixel, so side² × 3 approximates the requested size: 300 KB gives
    // side 320 and 307,200 bytes; 8 is the floor.
    const int side = qMax(8, int(std::sqrt(kilobytes * 1024.0 / 3)));
    QImage image(side, side, QImage::Format_RGB888);
    for (int y = 0; y < side; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < side * 3; ++x) {
            // Random bytes leave the image nothing to compress, so its full size stays in the
            // file.
            row[x] = uchar(random.bounded(256));
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool pagesOk = false;
    // A missing PAGES argument gives an empty string, which fails toInt and clears pagesOk; an
    // unreadable NOISE_KB becomes 0, meaning no image.
    const int pages = arguments.value(2).toInt(&pagesOk);
    const int noiseKb = arguments.value(3, QStringLiteral("0")).toInt();
    if (arguments.size() < 3 || !pagesOk || pages < 1) {
        std::fputs("usage: quillory-bench-make-pdf OUT.pdf PAGES [NOISE_KB]\n", stderr);
        return 2;
    }
    QPdfWriter writer(arguments[1]);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&writer)) {
        std::fputs("quillory-bench-make-pdf: cannot write the file\n", stderr);
        return 1;
    }
    QFont font(QStringLiteral("Noto Sans CJK JP"), 10);
    // Without shaping every glyph maps back to its character in the PDF's text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
    // Metrics measured on the writer give ascent and line spacing in its 300-dpi units.
    const QFontMetricsF metrics(font, &writer);
    QRandomGenerator random(42);
    for (int page = 0; page < pages; ++page) {
        // A new page is started only between pages, so the file has no blank first page.
        if (page > 0) {
            writer.newPage();
        }
        qreal y = metrics.ascent();
        for (const QString& line : pageLines(page)) {
            painter.drawText(QPointF(0, y), line);
            y += metrics.lineSpacing() * 1.25;
        }
        if (noiseKb > 0) {
            const QImage noise = noiseImage(noiseKb, random);
            // The image goes below the last text line, 300 units square, which is one inch at this
            // resolution.
            painter.drawImage(QRectF(QPointF(0, y), QSizeF(300, 300)), noise);
        }
    }
    // A failure while finishing the file turns into exit code 1.
    return painter.end() ? 0 : 1;
}
