#pragma once
// The tax per rate the document prints, under the amount: one read-only line per rate, such as
// "10%対象 ¥48,392 消費税 ¥4,839", with a mark (its tooltip says why) where the figures fail
// their check, and a line of its own when they don't add up to the amount.

#include "reading/tax_rates.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quillory::screen {

// "10%対象 ¥48,392 消費税 ¥4,839"; a tax-included base reads "8%対象 ¥540 (内消費税 ¥40)"; a
// figure not printed is left out.
QString rateTaxText(const reading::RateTax& rate);
// Why a finding is marked, for its tooltip.
QString taxFindingText(const reading::TaxFinding& finding);

class TaxLines : public QWidget {
    Q_OBJECT
public:
    explicit TaxLines(QWidget* parent = nullptr);

    // Shows `rates` with the marks of `findings` (hidden when there are no rates).
    void setTaxes(const QList<reading::RateTax>& rates, const QList<reading::TaxFinding>& findings);

    // The lines' texts and their marks (null where a line has none), for tests.
    QList<QLabel*> lineLabels() const { return lines_; }
    QList<QLabel*> markLabels() const { return marks_; }

private:
    QVBoxLayout* column_;
    QList<QLabel*> lines_;
    QList<QLabel*> marks_;
    QList<reading::RateTax> rates_;
    QList<reading::TaxFinding> findings_;
};

}  // namespace quillory::screen
