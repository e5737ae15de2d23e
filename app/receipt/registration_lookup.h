#pragma once
// The registry of invoice issuers read for the receipt screen: each look-up opens the registry
// on a worker, so that neither opening it nor an import replacing it meanwhile holds up the UI.

#include "registry/registry_database.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quillory::screen {

// What the registry at `registryFile` says of each of `numbers` on `day`, in their order;
// nullopt when there is no registry there. A registry that can't be read is logged and
// counts as none.
QCoro::Task<std::optional<std::vector<registry::RegistrationCheck>>> lookUpRegistrations(
    QString registryFile, QStringList numbers, QDate day);

}  // namespace quillory::screen
