#pragma once

#include <QAbstractButton>
#include <functional>

namespace quillory::screen {

// One candidate chip: a rounded pill holding the candidate in monospace type, filled with the
// primary colour while selected. Painted directly: long receipts show many chips at once.
class CandidateChip : public QAbstractButton {
    Q_OBJECT
public:
    CandidateChip(bool selected, const QString& label, QWidget* parent);
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool selected_;
    bool hovered_ = false;
};

// A chip whose click anywhere runs `onClick`.
CandidateChip* _buildChip(bool selected, const QString& label, std::function<void()> onClick,
                          QWidget* parent);

// The monospace family used for values (Japanese included).
QFont monospaceFont(int pixelSize);

}  // namespace quillory::screen
