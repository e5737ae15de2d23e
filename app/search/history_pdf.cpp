/*
 * Renders the folder history into a PDF with QPainter on a QPdfWriter set to 72 dpi, so every
 * coordinate and font pixel size below is in points. writeHistoryPdf draws the title, subtitle,
 * page number and header row on each page, then one row per entry, turning each event into nine
 * cell texts through historyRowTexts, which borrows its labels, times and dates from the
 * receipt_history helpers. Rows wrap inside fixed column widths and grow to their tallest cell,
 * and a new page starts when the running height passes the bottom limit.
 */
#include "history_pdf.h"

#include "platform/errors.h"
#include "receipt_history.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace quillory::screen {

namespace {

// Column widths in points, summing to the printable width of A4 landscape with 28 pt margins.
constexpr double kWidths[] = {92, 52, 62, 110, 62, 62, 90, 80, 176};
// The nine widths add up to 786 pt, which is the width of A4 landscape (about 842 pt) less two of
// these margins, so the rule under each row spans exactly the columns.
constexpr double kMargin = 28;
// Minimum row height in points, used when every cell's text is shorter than this.
constexpr double kLine = 11;

// Inserts commas every three digits from the right. For 1234567 (7 digits) commas go in at 4 and
// then at 1, giving ¥1,234,567. For 999 the loop never runs.
QString amountText(qint64 amount) {
    QString digits = QString::number(amount);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, u',');
    }
    return u'¥' + digits;
}

// Adds the old value on a second line only when both sides are known and differ: after ¥1,200 and
// before ¥1,000 give ¥1,200, a line break, then (前: ¥1,000).
QString changed(const QString& after, const QString& before, bool both) {
    return both && after != before ? after + QStringLiteral("\n(前: ") + before + u')' : after;
}

}  // namespace

QStringList historyRowTexts(const journal::Event& event) {
    const journal::ReceiptValues* values = shownValues(event);
    // Only a correction puts old dates, amounts, vendors and memos beside the new ones; for any
    // other event `before` binds to the same values as `after`, so changed() returns the after
    // text alone.
    const bool both = event.before && event.after && event.kind == journal::EventKind::Corrected;
    const journal::ReceiptValues none;
    // An event with neither side gets default-constructed values, so every column still has a
    // text.
    const journal::ReceiptValues& after = values ? *values : none;
    const journal::ReceiptValues& before = both ? *event.before : after;
    // The file-name column compares paths whenever the event has both sides, not only for
    // corrections, so a withdrawal or restoration also shows where the file came from.
    return {eventTime(event),
            eventKindLabel(event.kind),
            event.person,
            event.reason,
            changed(readableDay(after.date), readableDay(before.date), both),
            changed(amountText(after.amount), amountText(before.amount), both),
            changed(after.vendor, before.vendor, both),
            changed(after.memo, before.memo, both),
            changed(after.path, before.path, event.before && event.after)};
}

void writeHistoryPdf(const QString& path, const QString& subtitle,
                     const std::vector<journal::JournalEntry>& entries) {
    QPdfWriter writer(path);
    writer.setResolution(72);  // one device pixel per point
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    writer.setTitle(QStringLiteral("訂正・取消の履歴"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        throw platform::Error(QStringLiteral("PDFを書き出せません: ") + path);
    }
    // With zero page margins the full rect is the whole sheet, so all placement below subtracts
    // kMargin itself.
    const QSizeF page = writer.pageLayout().fullRect(QPageLayout::Point).size();
    QFont titleFont(QStringLiteral("Noto Sans CJK JP"));
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    QFont bodyFont(QStringLiteral("Noto Sans CJK JP"));
    bodyFont.setPixelSize(8);
    QFont headFont = bodyFont;
    headFont.setBold(true);
    const QStringList header = {
        QStringLiteral("日時"),   QStringLiteral("種類"),       QStringLiteral("担当者"),
        QStringLiteral("理由"),   QStringLiteral("取引年月日"), QStringLiteral("金額"),
        QStringLiteral("取引先"), QStringLiteral("備考"),       QStringLiteral("ファイル名")};
    int pageNumber = 1;
    double y = 0;
    // Every cell is measured first, wrapping anywhere within its width less 4 pt of padding, and
    // the row takes its tallest cell plus 4 pt (at least kLine). The cells are then drawn from the
    // same top, and a rule closes the row at the new y.
    const auto drawRow = [&](const QStringList& texts, const QFont& font) {
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        double height = kLine;
        double x = kMargin;
        std::vector<QRectF> cells;
        for (int column = 0; column < texts.size(); ++column) {
            const QRectF bounds = metrics.boundingRect(QRectF(0, 0, kWidths[column] - 4, 1000),
                                                       Qt::TextWrapAnywhere, texts[column]);
            height = std::max(height, bounds.height() + 4);
            cells.emplace_back(x + 2, y + 2, kWidths[column] - 4, 1000);
            x += kWidths[column];
        }
        for (int column = 0; column < texts.size(); ++column) {
            painter.drawText(cells[column], Qt::TextWrapAnywhere, texts[column]);
        }
        y += height;
        painter.drawLine(QPointF(kMargin, y), QPointF(page.width() - kMargin, y));
    };
    // Each page gets the title, the subtitle and its number in the bottom margin, then the header
    // row, which starts 40 pt below the top margin and leaves y under it.
    const auto startPage = [&] {
        painter.setFont(titleFont);
        painter.drawText(QRectF(kMargin, kMargin, page.width() - 2 * kMargin, 22),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("訂正・取消の履歴"));
        painter.setFont(bodyFont);
        painter.drawText(QRectF(kMargin, kMargin + 22, page.width() - 2 * kMargin, 12),
                         Qt::AlignLeft | Qt::AlignVCenter, subtitle);
        painter.drawText(QRectF(kMargin, page.height() - kMargin, page.width() - 2 * kMargin, 12),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(pageNumber));
        y = kMargin + 40;
        drawRow(header, headFont);
    };
    startPage();
    for (const journal::JournalEntry& entry : entries) {
        // This is checked before each row is drawn, keeping 40 pt above the bottom margin.
        if (y > page.height() - kMargin - 40) {
            writer.newPage();
            ++pageNumber;
            startPage();
        }
        drawRow(historyRowTexts(entry.event), bodyFont);
    }
    // An empty list still yields one page with the header and this note under it.
    if (entries.empty()) {
        painter.setFont(bodyFont);
        painter.drawText(QRectF(kMargin, y + 4, 400, 14),
                         QStringLiteral("該当する履歴はありません"));
    }
    // end() reports failure too, and it becomes the same error as a failed begin().
    if (!painter.end()) {
        throw platform::Error(QStringLiteral("PDFを書き出せません: ") + path);
    }
}

}  // namespace quillory::screen
