/*
 * Checks that PackageInfo::version gives three dotted numbers, "+" and a build number, exactly
 * matching the EXPECTED_PROJECT_VERSION and EXPECTED_BUILD_NUMBER compile-time macros.
 */
#include "services/package_info.h"
#include "run_async.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace quillory::host {
namespace {

TEST(PackageInfoTest, version_isTheConfiguredVersionPlusBuildNumber) {
    PackageInfo info;
    const QString version = test::runAsync(info.version());
    static const QRegularExpression form(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\+\\d+$"));
    EXPECT_TRUE(form.match(version).hasMatch()) << version.toStdString();
    EXPECT_EQ(version, QStringLiteral(EXPECTED_PROJECT_VERSION "+" EXPECTED_BUILD_NUMBER));
}

}  // namespace
}  // namespace quillory::host
