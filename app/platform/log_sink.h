#pragma once
// Where the diagnostic log goes instead of stderr: tests read the log through a sink.

#include <QString>

namespace quillory::platform {

// Receives the log's lines in place of stderr, from whichever thread logs them, one call at a
// time.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const QString& line) = 0;
};

// Sends the log to `sink` until it is replaced; nullptr sends it to stderr again. Gives the
// sink it replaced. The sink must stay alive while installed.
LogSink* setLogSink(LogSink* sink);

}  // namespace quillory::platform
