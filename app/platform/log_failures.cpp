/*
 * Awaits a task that nobody else awaits, so that any std::exception it throws is logged after a
 * prefix instead of escaping.
 */
#include "log_failures.h"

#include "platform/errors.h"
#include "platform/log.h"

namespace quillory::platform {

QCoro::Task<void> logFailures(QCoro::Task<void> task, QString prefix) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        platform::logLine(prefix + platform::errorText(error));
    }
}

}  // namespace quillory::platform
