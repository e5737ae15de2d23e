#pragma once
// Captures the diagnostic log (standard error) of one scope.

#include <gtest/gtest.h>
#include <QString>
#include <string>

namespace quillory::test {

class LogCapture {
public:
    LogCapture() { testing::internal::CaptureStderr(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() { take(); }

    // Everything logged since the capture began; ends the capture.
    std::string take() {
        if (!taken_) {
            text_ = testing::internal::GetCapturedStderr();
            taken_ = true;
        }
        return text_;
    }

private:
    bool taken_ = false;
    std::string text_;
};

// True when `log` holds `line` as a whole line.
inline bool hasLine(const std::string& log, const QString& line) {
    const std::string wanted = line.toStdString() + "\n";
    return log.rfind(wanted, 0) == 0 || log.find("\n" + wanted) != std::string::npos;
}

}  // namespace quillory::test
