/*
 * Tests linuxServices, which lists the Linux registrations by name, and registerServices, which
 * runs each registration's install against a platform::Platform. When an install throws, one log
 * line is written for it and the later registrations still run. The start then fails with a
 * platform::Error that names every service that failed or stayed unset. missingServices reports
 * which services a Platform still lacks. LogCapture collects what is logged so each test can check
 * it.
 */
#include "services/service_registry.h"
#include "log_capture.h"
#include "platform/errors.h"
#include "services/clock.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <stdexcept>

namespace quillory::host {
namespace {

// Checks the eight names in their order, and that a full successful registration fills every
// service and logs nothing.
TEST(ServiceRegistryTest, linuxServices_registerAllEightInOrderWithoutLogging) {
    QTemporaryDir temp;
    const auto registrations =
        linuxServices(nullptr, temp.path() + QStringLiteral("/quillory.conf"));
    QStringList names;
    for (const auto& registration : registrations) {
        names << registration.name;
    }
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("file dialogs"), QStringLiteral("bookmarks"),
                           QStringLiteral("package info"), QStringLiteral("standard folders"),
                           QStringLiteral("preferences"), QStringLiteral("URL opener"),
                           QStringLiteral("file manager"), QStringLiteral("clock")}));

    platform::Platform platform;
    test::LogCapture capturedLog;
    registerServices(platform, registrations);
    EXPECT_EQ(capturedLog.take(), "");
    EXPECT_NE(platform.fileDialogs, nullptr);
    EXPECT_NE(platform.bookmarks, nullptr);
    EXPECT_NE(platform.packageInfo, nullptr);
    EXPECT_NE(platform.standardFolders, nullptr);
    EXPECT_NE(platform.preferences, nullptr);
    EXPECT_NE(platform.urlOpener, nullptr);
    EXPECT_NE(platform.fileManager, nullptr);
    EXPECT_NE(platform.clock, nullptr);
}

// Installs every Linux service but the one named `left`, which throws `error` instead.
std::vector<ServiceRegistration> linuxServicesFailing(const QString& left, const QString& error,
                                                      const QString& preferencesPath) {
    // Starts from the real list so the order and the other services stay as they are. Only the
    // named registration's install is swapped for one that throws the given text.
    std::vector<ServiceRegistration> registrations = linuxServices(nullptr, preferencesPath);
    for (ServiceRegistration& registration : registrations) {
        if (registration.name == left) {
            registration.install = [error](platform::Platform&) { throw platform::Error(error); };
        }
    }
    return registrations;
}

TEST(ServiceRegistryTest, failingRegistration_logsOneLineEachTheOthersRunAndTheStartFails) {
    QTemporaryDir temp;
    QStringList ran;
    std::vector<ServiceRegistration> registrations =
        linuxServicesFailing(QStringLiteral("bookmarks"), QStringLiteral("ブックマーク不可"),
                             temp.path() + QStringLiteral("/quillory.conf"));
    // Three registrations are inserted at index 2, after file dialogs and bookmarks: one that
    // throws an int, one that throws std::runtime_error, and one that records that it ran.
    registrations.insert(
        registrations.begin() + 2,
        {{QStringLiteral("odd"), [](platform::Platform&) { throw 42; }},
         {QStringLiteral("std"),
          [](platform::Platform&) { throw std::runtime_error("plain failure"); }},
         {QStringLiteral("last"), [&ran](platform::Platform&) { ran << QStringLiteral("last"); }}});
    platform::Platform platform;
    test::LogCapture capturedLog;
    QString thrown;
    try {
        registerServices(platform, registrations);
    } catch (const platform::Error& error) {
        thrown = error.message();
    }
    const QString log = QString::fromStdString(capturedLog.take());

    // The registration after three failures still runs, and the services installed after it are
    // set.
    EXPECT_EQ(ran, QStringList{QStringLiteral("last")});
    EXPECT_NE(platform.clock, nullptr);  // the ones after a failure are still made
    const QStringList lines = log.split(u'\n', Qt::SkipEmptyParts);
    // One line per failure, in registration order. A platform::Error message and a
    // std::exception's what() appear verbatim. For the thrown int, only the prefix is checked.
    ASSERT_EQ(lines.size(), 3) << log.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("サービス登録エラー (bookmarks): ブックマーク不可"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("サービス登録エラー (odd): ")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("サービス登録エラー (std): plain failure"));
    // The final error lists the failed names, comma-separated, in registration order.
    EXPECT_EQ(thrown, QStringLiteral("サービスを開始できません: bookmarks, odd, std"));
}

TEST(ServiceRegistryTest, eachServiceThatFails_stopsTheStartNamingIt) {
    QTemporaryDir temp;
    const QString preferencesPath = temp.path() + QStringLiteral("/quillory.conf");
    // Each service is made to fail alone. The error must name only that service, and
    // missingServices must report only its service as unset, so each name corresponds to one
    // service.
    for (const ServiceRegistration& service : linuxServices(nullptr, preferencesPath)) {
        SCOPED_TRACE(service.name.toStdString());
        platform::Platform platform;
        test::LogCapture capturedLog;
        QString thrown;
        try {
            registerServices(platform, linuxServicesFailing(service.name, QStringLiteral("不可"),
                                                            preferencesPath));
        } catch (const platform::Error& error) {
            thrown = error.message();
        }
        // Discards the failure's log line; only the thrown message and the unset services are
        // checked.
        capturedLog.take();
        EXPECT_EQ(thrown, QStringLiteral("サービスを開始できません: ") + service.name);
        EXPECT_EQ(missingServices(platform), QStringList{service.name});
    }
}

TEST(ServiceRegistryTest, registrationThatMakesNothing_stopsTheStartNamingTheMissingServices) {
    // "quiet" throws nothing but installs nothing. Nothing is logged, yet the start fails and
    // lists the seven unset services by their linuxServices names rather than naming "quiet".
    const std::vector<ServiceRegistration> registrations = {
        {QStringLiteral("clock"),
         [](platform::Platform& p) { p.clock = std::make_unique<Clock>(); }},
        {QStringLiteral("quiet"), [](platform::Platform&) {}},
    };
    platform::Platform platform;
    test::LogCapture capturedLog;
    QString thrown;
    try {
        registerServices(platform, registrations);
    } catch (const platform::Error& error) {
        thrown = error.message();
    }
    EXPECT_EQ(capturedLog.take(), "");
    EXPECT_EQ(thrown, QStringLiteral("サービスを開始できません: file dialogs, bookmarks, package "
                                     "info, standard folders, preferences, URL opener, file "
                                     "manager"));
}

}  // namespace
}  // namespace quillory::host
