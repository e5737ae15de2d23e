#include "preferences.h"

#include "platform/errors.h"

#include <QSettings>
#include <QStandardPaths>

namespace quillory::host {

namespace {

// QSettings reads "/" and "\" in a key as group separators and folds repeated ones, so those
// two (and "%", which escapes them) are written as %XX; every other character is left to
// QSettings' own escaping. The app's own keys contain none of the three.
QString settingsKey(const QString& key) {
    QString escaped;
    escaped.reserve(key.size());
    for (const QChar c : key) {
        if (c == u'%') {
            escaped += QStringLiteral("%25");
        } else if (c == u'/') {
            escaped += QStringLiteral("%2F");
        } else if (c == u'\\') {
            escaped += QStringLiteral("%5C");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QString statusText(QSettings::Status status) {
    switch (status) {
        case QSettings::AccessError:
            return QStringLiteral("The preferences file could not be written");
        case QSettings::FormatError:
            return QStringLiteral("The preferences file could not be read");
        case QSettings::NoError:
            break;
    }
    return QString();
}

}  // namespace

Preferences::Preferences(QString path) : path_(std::move(path)) {}

QString Preferences::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quillory/quillory.conf");
}

QCoro::Task<std::optional<QString>> Preferences::read(QString key) {
    if (key.isEmpty()) {
        co_return std::nullopt;
    }
    const QSettings settings(path_, QSettings::IniFormat);
    const QVariant value = settings.value(settingsKey(key));
    if (value.typeId() != QMetaType::QString) {
        co_return std::nullopt;
    }
    co_return value.toString();
}

QCoro::Task<void> Preferences::write(QString key, QString value) {
    store(key, value);
    co_return;
}

QCoro::Task<void> Preferences::remove(QString key) {
    store(key, std::nullopt);
    co_return;
}

void Preferences::store(const QString& key, const std::optional<QString>& value) const {
    if (key.isEmpty()) {
        throw platform::Error(QStringLiteral("A preference needs a name"));
    }
    QSettings settings(path_, QSettings::IniFormat);
    // An unreadable file keeps reporting FormatError even after it has been written anew
    // with what could be read, so then the write is checked by reading it back.
    const bool wasUnreadable = settings.status() == QSettings::FormatError;
    if (value) {
        settings.setValue(settingsKey(key), *value);
    } else {
        settings.remove(settingsKey(key));
    }
    settings.sync();
    QSettings::Status status = settings.status();
    if (status == QSettings::FormatError && wasUnreadable) {
        const QSettings check(path_, QSettings::IniFormat);
        const QVariant stored = check.value(settingsKey(key));
        const bool landed =
            value ? stored.typeId() == QMetaType::QString && stored == *value : !stored.isValid();
        status = check.status() == QSettings::NoError && landed ? QSettings::NoError
                                                                : QSettings::AccessError;
    }
    if (status != QSettings::NoError) {
        throw platform::FileSystemError(statusText(status), path_);
    }
}

}  // namespace quillory::host
