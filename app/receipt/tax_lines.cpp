/*
 * Builds the tax lines shown under a receipt's amount. rateTaxText and taxFindingText turn each
 * rate and each finding into Japanese text, and TaxLines::setTaxes rebuilds one label row per rate
 * plus one row per sum finding. Findings are matched to rates by their rate value. A row with
 * findings gets the error colour, an error mark and the reasons as its tooltip. lines_ and marks_
 * are rebuilt with the rows and stay index-aligned, with a null mark where a row has none.
 */
#include "tax_lines.h"

#include "ui/colors.h"
#include "ui/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QStringList>
#include <QVBoxLayout>

namespace quillory::screen {

namespace {

// Formats with English digit grouping whatever the system locale is, so 48392 reads ¥48,392.
QString yen(qint64 amount) {
    return u'¥' + QLocale(QLocale::English).toString(amount);
}

constexpr int kMarkSize = 14;

}  // namespace

QString rateTaxText(const reading::RateTax& rate) {
    QString text = QString::number(rate.rate) + QStringLiteral("%対象");
    if (rate.base) {
        text += u' ' + yen(*rate.base);
    }
    if (rate.tax) {
        text += rate.included ? QStringLiteral(" (内消費税 ") + yen(*rate.tax) + u')'
                              : QStringLiteral(" 消費税 ") + yen(*rate.tax);
    }
    return text;
}

QString taxFindingText(const reading::TaxFinding& finding) {
    switch (finding.problem) {
        case reading::TaxFinding::Problem::TaxOffRate:
            return QStringLiteral("消費税が対象額の%1%(切り捨て・切り上げ・四捨五入)と合いません")
                .arg(finding.rate);
        case reading::TaxFinding::Problem::SumOffTotal:
            return QStringLiteral("税率ごとの対象額と消費税の合計が金額と合いません");
    }
    // Reached only for a problem value the switch does not name; such a finding gets an empty
    // reason.
    return {};
}

TaxLines::TaxLines(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("taxLines"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(4, 2, 0, 2);
    column_->setSpacing(1);
    hide();
}

void TaxLines::setTaxes(const QList<reading::RateTax>& rates,
                        const QList<reading::TaxFinding>& findings) {
    // Unchanged input keeps the existing labels, so pointers already handed out by lineLabels and
    // markLabels stay valid.
    if (rates == rates_ && findings == findings_) {
        return;
    }
    rates_ = rates;
    findings_ = findings;
    // Empties the column: each row widget is scheduled for deletion and its layout item is freed,
    // leaving no rows from the last call.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
        }
        delete item;
    }
    lines_.clear();
    marks_.clear();
    const QString textStyle = QStringLiteral("color: %1; font-size: 12px;");
    const auto addLine = [&](const QString& text, const QString& problem) {
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        auto* line = new QLabel(text, row);
        line->setObjectName(QStringLiteral("taxLine"));
        line->setTextFormat(Qt::PlainText);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->setStyleSheet(
            textStyle.arg(ui::css(problem.isEmpty() ? ui::Role::TextSecondary : ui::Role::Error)));
        layout->addWidget(line);
        QLabel* mark = nullptr;
        if (!problem.isEmpty()) {
            mark = new QLabel(row);
            mark->setObjectName(QStringLiteral("taxMark"));
            mark->setPixmap(
                ui::icon(ui::Icon::Error, ui::color(ui::Role::Error)).pixmap(kMarkSize, kMarkSize));
            mark->setToolTip(problem);
            line->setToolTip(problem);
            layout->addWidget(mark);
        }
        layout->addStretch(1);
        column_->addWidget(row);
        lines_.append(line);
        marks_.append(mark);
    };
    // Every TaxOffRate finding with this line's rate is collected and joined one per tooltip line.
    // A TaxOffRate finding whose rate matches no line is not shown at all.
    for (const reading::RateTax& rate : rates) {
        QStringList problems;
        for (const reading::TaxFinding& finding : findings) {
            if (finding.problem == reading::TaxFinding::Problem::TaxOffRate &&
                finding.rate == rate.rate) {
                problems << taxFindingText(finding);
            }
        }
        addLine(rateTaxText(rate), problems.join(u'\n'));
    }
    for (const reading::TaxFinding& finding : findings) {
        // Each sum finding gets its own error line, but only when there are rate lines for it to
        // follow.
        if (finding.problem == reading::TaxFinding::Problem::SumOffTotal && !rates.isEmpty()) {
            addLine(QStringLiteral("合計が金額と合いません"), taxFindingText(finding));
        }
    }
    setVisible(!rates.isEmpty());
}

}  // namespace quillory::screen
