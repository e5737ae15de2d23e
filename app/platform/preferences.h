#pragma once
// The per-user key-value store of texts.

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace quillory::platform {

// What an update makes of the text it read.
struct PreferenceChange {
    // The new text; nullopt leaves the key as it is.
    std::optional<QString> value;
    // The text read can't be used and is about to be replaced: a copy of it is kept beside the
    // store first, and the update fails (nothing stored) when the copy can't be made.
    bool keepOldAside = false;
};

class Preferences {
public:
    // Given the text under the key (nullopt when absent), says what to store instead.
    using Change = std::function<PreferenceChange(const std::optional<QString>& stored)>;

    virtual ~Preferences() = default;
    // The text under `key`, or nullopt when absent.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Stores `value` under `key`; throws FileSystemError when it cannot be written.
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Removes `key`; throws when the store cannot be written.
    virtual QCoro::Task<void> remove(QString key) = 0;
    // Reads `key` again, lets `change` decide and stores what it says, while every other
    // instance of the app waits for its own update of the store: a change made by another
    // instance between this read and this write is never lost. What `change` throws is
    // rethrown with nothing stored; throws FileSystemError when the store cannot be written.
    // Answers the path of the copy kept aside, if one was made.
    virtual QCoro::Task<std::optional<QString>> update(QString key, Change change) = 0;
};

}  // namespace quillory::platform
