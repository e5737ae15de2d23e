#pragma once
// Creates the platform services one by one; a service whose creation fails is left out and
// named in the diagnostic log, and the others are still created.

#include "platform/platform.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace quillory::host {

struct ServiceRegistration {
    QString name;
    std::function<void(platform::Platform&)> install;
};

// Runs each registration in order, each guarded on its own.
void registerServices(platform::Platform& platform,
                      const std::vector<ServiceRegistration>& registrations);

// The Linux services in their registration order: file dialogs (modal on `window`), bookmarks,
// package info, standard folders, preferences (kept in `preferencesPath`), URL opener, file
// manager, clock.
std::vector<ServiceRegistration> linuxServices(QWidget* window, QString preferencesPath);

}  // namespace quillory::host
