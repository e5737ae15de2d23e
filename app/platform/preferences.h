#pragma once
// The per-user key-value store of texts.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace quillory::platform {

class Preferences {
public:
    virtual ~Preferences() = default;
    // The text under `key`, or nullopt when absent.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Stores `value` under `key`; throws FileSystemError when it cannot be written.
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Removes `key`; throws when the store cannot be written.
    virtual QCoro::Task<void> remove(QString key) = 0;
};

}  // namespace quillory::platform
