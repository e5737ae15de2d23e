#pragma once

#include <QAbstractButton>

namespace quillory::screen {

// One candidate chip: a rounded pill holding the candidate in monospace type, filled with the
// primary colour while selected. Painted directly: long receipts show many chips at once.
class CandidateChip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 30;

    CandidateChip(bool selected, const QString& label, QWidget* parent);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    QSize sizeHint() const override;
    // The width of a chip holding `label`, the same whether it is selected or not, so that
    // choosing a chip never moves the others.
    static int widthFor(const QString& label);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool selected_;
    bool hovered_ = false;
};

}  // namespace quillory::screen
