// The standard folders as the desktop names them: the data folder follows XDG_DATA_HOME.
#include "services/standard_folders.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace quillory::host {
namespace {

TEST(StandardFolders, dataHome_isTheXdgDataFolder) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const QString dataHome = StandardFolders().dataHome();
    qunsetenv("XDG_DATA_HOME");
    const QString fallback = StandardFolders().dataHome();
    if (!before.isEmpty()) {
        qputenv("XDG_DATA_HOME", before);
    }
    EXPECT_EQ(dataHome, data.path());
    EXPECT_EQ(fallback, QDir::homePath() + QStringLiteral("/.local/share"));
}

}  // namespace
}  // namespace quillory::host
