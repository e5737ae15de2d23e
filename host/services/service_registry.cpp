/*
 * Builds the platform's services from a list of named registrations, then checks that every
 * service slot on the platform is filled. registerServices runs each install callback in turn. It
 * logs and collects the name of any callback that throws, adds whatever missingServices still
 * reports, and throws one error naming all of them. linuxServices supplies the Linux list. Its
 * file dialogs reach the preferences through a callback, because the preferences are installed
 * after them.
 */
#include "service_registry.h"

#include "bookmarks.h"
#include "clock.h"
#include "file_dialogs.h"
#include "file_manager.h"
#include "package_info.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "preferences.h"
#include "standard_folders.h"
#include "url_opener.h"

#include <QPointer>
#include <exception>
#include <utility>

namespace quillory::host {

void registerServices(platform::Platform& platform,
                      const std::vector<ServiceRegistration>& registrations) {
    QStringList failed;
    for (const ServiceRegistration& registration : registrations) {
        try {
            registration.install(platform);
            // A registration that returns goes straight to the next one. Only the two catch paths
            // fall through to record the name.
            continue;
        } catch (const std::exception& error) {
            platform::logLine(QStringLiteral("サービス登録エラー (") + registration.name +
                              QStringLiteral("): ") + platform::errorText(error));
        } catch (...) {
            platform::logLine(QStringLiteral("サービス登録エラー (") + registration.name +
                              QStringLiteral("): unknown error"));
        }
        // Reached only after a caught failure, so each failing registration is named once here.
        failed << registration.name;
    }
    // A service that failed, or that no registration made, would be dereferenced as null later.
    for (const QString& missing : missingServices(platform)) {
        // A registration that threw and left its slot empty would otherwise be listed twice: once
        // from its catch and once here. The names match because linuxServices uses the same labels
        // as the table in missingServices.
        if (!failed.contains(missing)) {
            failed << missing;
        }
    }
    if (!failed.isEmpty()) {
        throw platform::Error(QStringLiteral("サービスを開始できません: ") +
                              failed.join(QStringLiteral(", ")));
    }
}

QStringList missingServices(const platform::Platform& platform) {
    // The flags are read when the function is called, and the order of this table sets the order
    // of the returned names.
    const std::pair<bool, QString> services[] = {
        {platform.fileDialogs != nullptr, QStringLiteral("file dialogs")},
        {platform.bookmarks != nullptr, QStringLiteral("bookmarks")},
        {platform.packageInfo != nullptr, QStringLiteral("package info")},
        {platform.standardFolders != nullptr, QStringLiteral("standard folders")},
        {platform.preferences != nullptr, QStringLiteral("preferences")},
        {platform.urlOpener != nullptr, QStringLiteral("URL opener")},
        {platform.fileManager != nullptr, QStringLiteral("file manager")},
        {platform.clock != nullptr, QStringLiteral("clock")},
    };
    QStringList missing;
    for (const auto& [present, name] : services) {
        if (!present) {
            missing << name;
        }
    }
    return missing;
}

std::vector<ServiceRegistration> linuxServices(QWidget* window, QString preferencesPath) {
    // QPointer turns into null if the window is destroyed before the file dialogs are installed,
    // so a dead window is never handed to FileDialogs.
    const QPointer<QWidget> parent(window);
    // The file-dialogs lambda captures `p` by reference, so its lookup returns whatever
    // preferences that same Platform holds when a dialog opens, not what it held at install time.
    return {
        {QStringLiteral("file dialogs"),
         [parent](platform::Platform& p) {
             // The preferences come later in the order: looked up when a dialog opens.
             p.fileDialogs =
                 std::make_unique<FileDialogs>(parent.data(), [&p] { return p.preferences.get(); });
         }},
        {QStringLiteral("bookmarks"),
         [](platform::Platform& p) { p.bookmarks = std::make_unique<Bookmarks>(); }},
        {QStringLiteral("package info"),
         [](platform::Platform& p) { p.packageInfo = std::make_unique<PackageInfo>(); }},
        {QStringLiteral("standard folders"),
         [](platform::Platform& p) { p.standardFolders = std::make_unique<StandardFolders>(); }},
        {QStringLiteral("preferences"),
         [preferencesPath](platform::Platform& p) {
             // The path was copied into the lambda, so the returned list stays usable after the
             // caller's string is gone.
             p.preferences = std::make_unique<Preferences>(preferencesPath);
         }},
        {QStringLiteral("URL opener"),
         [](platform::Platform& p) { p.urlOpener = std::make_unique<UrlOpener>(); }},
        {QStringLiteral("file manager"),
         [](platform::Platform& p) { p.fileManager = std::make_unique<FileManager>(); }},
        {QStringLiteral("clock"),
         [](platform::Platform& p) { p.clock = std::make_unique<Clock>(); }},
    };
}

}  // namespace quillory::host
