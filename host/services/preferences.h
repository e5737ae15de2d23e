#pragma once
// The preferences store: an INI file read and written through QSettings, which replaces the
// file atomically on every write.

#include "platform/preferences.h"

namespace quillory::host {

class Preferences : public platform::Preferences {
public:
    // `path` is the INI file; its folder is created on the first write.
    explicit Preferences(QString path);

    // $XDG_CONFIG_HOME/quillory/quillory.conf
    static QString defaultPath();

    // Texts only: a value that is not a text (a hand-edited list, say) reads as absent.
    QCoro::Task<std::optional<QString>> read(QString key) override;
    // Throws FileSystemError when the file cannot be written, platform::Error for an empty key.
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    // Under the lock of lockPath(); a copy kept aside is "{key}.unreadable-{time}.json" in the
    // file's folder.
    QCoro::Task<std::optional<QString>> update(QString key, Change change) override;

    // The lock every instance takes to update stored user data: "quillory.lock" beside the file.
    QString lockPath() const;

private:
    // Writes `text` beside the file under a new name; answers its path.
    QString keepAside(const QString& key, const QString& text) const;
    void store(const QString& key, const std::optional<QString>& value) const;

    QString path_;
};

}  // namespace quillory::host
