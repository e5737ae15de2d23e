#include "preferences.h"

#include "config_lock.h"
#include "platform/errors.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

QString Preferences::lockPath() const {
    return QFileInfo(path_).absolutePath() + QStringLiteral("/quillory.lock");
}

QCoro::Task<std::optional<QString>> Preferences::update(QString key, Change change) {
    if (key.isEmpty()) {
        throw platform::Error(QStringLiteral("A preference needs a name"));
    }
    ConfigLock lock(lockPath());
    // Another instance holds it for a few milliseconds at most; the UI thread waits on the
    // event loop, not in the kernel.
    while (!lock.tryLock()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    }
    std::optional<QString> stored;
    {
        QSettings settings(path_, QSettings::IniFormat);
        // QSettings shares what it read among its instances in a process: read the file again,
        // since another instance may have written it since.
        settings.sync();
        const QVariant value = settings.value(settingsKey(key));
        if (value.typeId() == QMetaType::QString) {
            stored = value.toString();
        }
    }
    const platform::PreferenceChange result = change(stored);
    std::optional<QString> aside;
    if (result.keepOldAside && stored) {
        aside = keepAside(key, *stored);
    }
    if (result.value) {
        store(key, *result.value);
    }
    co_return aside;
}

QString Preferences::keepAside(const QString& key, const QString& text) const {
    QString safeKey;
    for (const QChar c : key) {
        safeKey += c.isLetterOrNumber() && c.unicode() < 0x80 ? c : QChar(u'_');
    }
    const QString stem =
        QFileInfo(path_).absolutePath() + u'/' + safeKey + QStringLiteral(".unreadable-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString path = stem + QStringLiteral(".json");
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = stem + u'-' + QString::number(n) + QStringLiteral(".json");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw platform::FileSystemError(file.errorString(), path);
    }
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        throw platform::FileSystemError(file.errorString(), path);
    }
    return path;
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
