#include "registration_lookup.h"

#include "platform/errors.h"
#include "platform/log.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace quillory::screen {

namespace {

using Checks = std::optional<std::vector<registry::RegistrationCheck>>;

// Runs on a worker: the connection is made, used and closed on that thread.
Checks checkAll(const QString& registryFile, const QStringList& numbers, QDate day) {
    if (!QFileInfo::exists(registryFile)) {
        return std::nullopt;
    }
    try {
        registry::RegistryDatabase db(registryFile);
        return db.check(numbers, day);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("公表データを読めません: ") + platform::errorText(error));
        return std::nullopt;
    }
}

}  // namespace

QCoro::Task<Checks> lookUpRegistrations(QString registryFile, QStringList numbers, QDate day) {
    // A named future: g++ 12 destroys temporaries in a co_await expression twice.
    QFuture<Checks> future = QtConcurrent::run(&checkAll, registryFile, numbers, day);
    co_return co_await future;
}

}  // namespace quillory::screen
