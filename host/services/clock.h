#pragma once

#include "platform/clock.h"

namespace quillory::host {

// The system clock in the process's time zone; waits on the event loop.
class Clock : public platform::Clock {
public:
    platform::LocalDateTime now() const override;
    // Completes no earlier than `duration` from the call.
    QCoro::Task<void> wait(std::chrono::milliseconds duration) override;
};

}  // namespace quillory::host
