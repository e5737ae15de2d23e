#pragma once
// A small spinning arc shown while something is being read.

#include <QTimer>
#include <QWidget>

namespace quillory::ui {

class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget* parent);
    void setRunning(bool running);
    bool running() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int angle_ = 0;
};

}  // namespace quillory::ui
