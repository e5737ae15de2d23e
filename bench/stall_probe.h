#pragma once
// The UI thread's longest stall: the largest gap between the ticks of a 1 ms timer while it
// runs.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace quillory::bench {

class StallProbe : public QObject {
public:
    StallProbe() {
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void start() {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    // The longest gap in milliseconds since start().
    double stop() {
        timer_.stop();
        return double(std::max(longest_, clock_.nsecsElapsed() - last_)) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

}  // namespace quillory::bench
