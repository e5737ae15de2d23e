#include "clock.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>

namespace quillory::host {

platform::LocalDateTime Clock::now() const {
    return platform::toLocal(std::chrono::system_clock::now());
}

QCoro::Task<void> Clock::wait(std::chrono::milliseconds duration) {
    QElapsedTimer elapsed;
    elapsed.start();
    // A timer may fire a little early; wait again for what is left.
    for (auto left = duration; left.count() > 0;
         left = duration - std::chrono::milliseconds(elapsed.elapsed())) {
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        timer.start(left);
        co_await timer;
    }
}

}  // namespace quillory::host
