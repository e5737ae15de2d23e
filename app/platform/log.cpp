/*
 * Sends diagnostic lines either to an installed LogSink or to stderr, through one process-wide
 * target. A mutex guards the target, so lines written through logLine never interleave and a sink
 * is never swapped during a write.
 */
#include "log.h"

#include "log_sink.h"

#include <QMutex>
#include <cstdio>

namespace quillory::platform {

namespace {

// The one place lines go, shared by every thread that logs.
struct LogTarget {
    QMutex mutex;
    LogSink* sink = nullptr;
};

LogTarget& logTarget() {
    // A function-local static is built on first use, with thread-safe initialisation.
    static LogTarget target;
    return target;
}

}  // namespace

void logLine(const QString& text) {
    LogTarget& target = logTarget();
    const QMutexLocker locker(&target.mutex);
    if (target.sink) {
        target.sink->write(text);
        return;
    }
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

LogSink* setLogSink(LogSink* sink) {
    LogTarget& target = logTarget();
    const QMutexLocker locker(&target.mutex);
    LogSink* const previous = target.sink;
    target.sink = sink;
    return previous;
}

}  // namespace quillory::platform
