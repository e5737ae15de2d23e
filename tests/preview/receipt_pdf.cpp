#include "receipt_pdf.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <stdexcept>

namespace quillory::test {

void writeReceiptPdf(const QString& path, int pageCount, QSizeF pageSize) {
    QPdfWriter writer(path);
    writer.setResolution(72);  // one device pixel per point
    writer.setPageSize(QPageSize(pageSize, QPageSize::Point));
    // Zero margins put the painter's origin at the paper's corner, so every coordinate below is in
    // points from the page edge.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) {
        throw std::runtime_error("cannot write the receipt PDF");
    }
    const QStringList lines = {
        QStringLiteral("株式会社サンプル商事 様"),
        QStringLiteral("発行日 2024年1月15日"),
        QStringLiteral("金額 ¥12,345-(税込)"),
        QStringLiteral("但し お品代として"),
        QStringLiteral("上記正に領収いたしました"),
        QStringLiteral("内訳 10%対象 ¥11,223 消費税 ¥1,122"),
        QStringLiteral("東京都千代田区丸の内1-2-3"),
        QStringLiteral("テスト文具店"),
        QStringLiteral("登録番号 T1234567890123"),
    };
    for (int page = 1; page <= pageCount; ++page) {
        // A new page is started only between pages, so the loop writes exactly pageCount pages.
        if (page > 1) {
            writer.newPage();
        }
        QFont title(QStringLiteral("Noto Sans CJK JP"));
        title.setPixelSize(22);
        title.setBold(true);
        painter.setFont(title);
        painter.drawText(QRectF(0, 20, pageSize.width(), 30), Qt::AlignHCenter,
                         QStringLiteral("領収書"));
        QFont body(QStringLiteral("Noto Sans CJK JP"));
        body.setPixelSize(11);
        painter.setFont(body);
        double y = 80;
        for (const QString& line : lines) {
            painter.drawText(QPointF(20, y), line);
            y += 22;
        }
        painter.setPen(QPen(Qt::black, 1));
        // After the loop y = 80 + 9 × 22 = 278, so the box runs from 60 down to 273, 15 points in
        // from each side.
        painter.drawRect(QRectF(15, 60, pageSize.width() - 30, y - 65));
        painter.drawText(QRectF(0, pageSize.height() - 30, pageSize.width(), 20), Qt::AlignHCenter,
                         QStringLiteral("%1 / %2").arg(page).arg(pageCount));
    }
    if (!painter.end()) {
        throw std::runtime_error("cannot finish the receipt PDF");
    }
}

}  // namespace quillory::test
