#pragma once
// Captures the diagnostic log of one scope through a log sink.

#include "platform/log_sink.h"

#include <QMutex>
#include <QString>
#include <string>

namespace quillory::test {

class LogCapture : private platform::LogSink {
public:
    // Installed once every member is ready: another thread may log at once.
    LogCapture() { previous_ = platform::setLogSink(this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() override { take(); }

    // Everything logged since the capture began, each line ended by a line feed; ends the
    // capture.
    std::string take() {
        if (!taken_) {
            platform::setLogSink(previous_);
            taken_ = true;
        }
        return text();
    }

    // Everything logged so far; the capture goes on.
    std::string text() const {
        const QMutexLocker locker(&mutex_);
        return text_.toStdString();
    }

private:
    void write(const QString& line) override {
        const QMutexLocker locker(&mutex_);
        text_ += line + u'\n';
    }

    platform::LogSink* previous_ = nullptr;
    bool taken_ = false;
    mutable QMutex mutex_;
    QString text_;
};

// True when `log` holds `line` as a whole line.
inline bool hasLine(const std::string& log, const QString& line) {
    const std::string wanted = line.toStdString() + "\n";
    return log.rfind(wanted, 0) == 0 || log.find("\n" + wanted) != std::string::npos;
}

}  // namespace quillory::test
