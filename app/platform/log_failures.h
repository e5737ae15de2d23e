#pragma once
// Running a task that nobody awaits: the screens' launch() hands their work here.

#include <QCoro/QCoroTask>

namespace quillory::platform {

// Awaits a task nobody else awaits, so that what it throws reaches the log.
QCoro::Task<void> logFailures(QCoro::Task<void> task);

}  // namespace quillory::platform
