/*
 * An interface for reading the local time and waiting asynchronously, supplied by its
 * implementations.
 */
#pragma once

#include "local_time.h"

#include <QCoro/QCoroTask>
#include <chrono>

namespace quillory::platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
    virtual QCoro::Task<void> wait(std::chrono::milliseconds duration) = 0;
};

}  // namespace quillory::platform
