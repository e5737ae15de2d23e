#pragma once
// Running a task that nobody awaits: the screens' launch() hands their work here.

#include <QCoro/QCoroTask>
#include <QString>

namespace quillory::platform {

// Awaits a task nobody else awaits, so that what it throws reaches the log, after `prefix`.
QCoro::Task<void> logFailures(QCoro::Task<void> task, QString prefix = {});

}  // namespace quillory::platform
