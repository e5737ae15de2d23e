#include "services/service_registry.h"
#include "platform/errors.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <stdexcept>

namespace quillory::host {
namespace {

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
    testing::internal::CaptureStderr();
    registerServices(platform, registrations);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(platform.fileDialogs, nullptr);
    EXPECT_NE(platform.bookmarks, nullptr);
    EXPECT_NE(platform.packageInfo, nullptr);
    EXPECT_NE(platform.standardFolders, nullptr);
    EXPECT_NE(platform.preferences, nullptr);
    EXPECT_NE(platform.urlOpener, nullptr);
    EXPECT_NE(platform.fileManager, nullptr);
    EXPECT_NE(platform.clock, nullptr);
}

TEST(ServiceRegistryTest, failingRegistration_logsOneLineAndTheOthersStillRun) {
    QStringList ran;
    const std::vector<ServiceRegistration> registrations = {
        {QStringLiteral("first"), [&ran](platform::Platform&) { ran << QStringLiteral("first"); }},
        {QStringLiteral("bookmarks"),
         [](platform::Platform&) { throw platform::Error(QStringLiteral("ブックマーク不可")); }},
        {QStringLiteral("odd"), [](platform::Platform&) { throw 42; }},
        {QStringLiteral("std"),
         [](platform::Platform&) { throw std::runtime_error("plain failure"); }},
        {QStringLiteral("last"), [&ran](platform::Platform&) { ran << QStringLiteral("last"); }},
    };
    platform::Platform platform;
    testing::internal::CaptureStderr();
    registerServices(platform, registrations);
    const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());

    EXPECT_EQ(ran, (QStringList{QStringLiteral("first"), QStringLiteral("last")}));
    const QStringList lines = log.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << log.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("サービス登録エラー (bookmarks): ブックマーク不可"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("サービス登録エラー (odd): ")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("サービス登録エラー (std): plain failure"));
}

}  // namespace
}  // namespace quillory::host
