#pragma once
// Creates the platform services one by one; a service whose creation fails is named in the
// diagnostic log, the others are still created, and then the start fails: the app never runs
// with a service missing.

#include "platform/platform.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace quillory::host {

struct ServiceRegistration {
    QString name;
    std::function<void(platform::Platform&)> install;
};

// Runs each registration in order, each guarded on its own. Throws platform::Error naming the
// registrations that failed, and then the services still missing, when any did or is.
void registerServices(platform::Platform& platform,
                      const std::vector<ServiceRegistration>& registrations);

// The names of the services `platform` lacks, in the registration order.
QStringList missingServices(const platform::Platform& platform);

// The Linux services in their registration order: file dialogs (modal on `window`), bookmarks,
// package info, standard folders, preferences (kept in `preferencesPath`), URL opener, file
// manager, clock.
std::vector<ServiceRegistration> linuxServices(QWidget* window, QString preferencesPath);

}  // namespace quillory::host
