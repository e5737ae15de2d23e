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

namespace quillory::host {

void registerServices(platform::Platform& platform,
                      const std::vector<ServiceRegistration>& registrations) {
    for (const ServiceRegistration& registration : registrations) {
        try {
            registration.install(platform);
        } catch (const std::exception& error) {
            platform::logLine(QStringLiteral("サービス登録エラー (") + registration.name +
                              QStringLiteral("): ") + platform::errorText(error));
        } catch (...) {
            platform::logLine(QStringLiteral("サービス登録エラー (") + registration.name +
                              QStringLiteral("): unknown error"));
        }
    }
}

std::vector<ServiceRegistration> linuxServices(QWidget* window, QString preferencesPath) {
    const QPointer<QWidget> parent(window);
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
