/*
 * Tests that FileManager runs the program it was built with, passing a folder or file path as one
 * process argument, and that the awaited task yields that process's exit code. runAsync waits for
 * each returned task and hands back its result or rethrows its exception. A program that cannot
 * start, or a process ended by a signal, comes out as platform::Error instead of a code. The last
 * case destroys the manager before awaiting and still expects the exit code.
 */
#include "services/file_manager.h"
#include "platform/errors.h"
#include "run_async.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quillory::host {
namespace {

using test::runAsync;

TEST(FileManagerTest, command_completesWithItsExitCode) {
    QTemporaryDir temp;
    // Shell syntax in the name stays part of the one argument.
    const QString oddFolder = temp.path() + QStringLiteral("/領収書 a; false $(false)");
    ASSERT_TRUE(QDir().mkpath(oddFolder));
    struct Row {
        const char* name;
        QString program;
        QString folder;
        int exitCode;
    };
    // Expected codes follow the programs: true exits 0, false exits 1, and GNU ls exits 2 when it
    // cannot reach a named path. For sleep, the folder argument is really a duration of 0.3
    // seconds, so the process is still running when the task is awaited.
    const Row rows[] = {
        {"succeeds", QStringLiteral("true"), temp.path(), 0},
        {"fails", QStringLiteral("false"), temp.path(), 1},
        {"still running when awaited", QStringLiteral("sleep"), QStringLiteral("0.3"), 0},
        {"folder as one argument", QStringLiteral("ls"), oddFolder, 0},
        {"missing folder", QStringLiteral("ls"), temp.path() + QStringLiteral("/missing"), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh manager per row, since the program is fixed when the manager is constructed.
        FileManager manager(row.program);
        EXPECT_EQ(runAsync(manager.showFolder(row.folder)), row.exitCode);
    }
}

TEST(FileManagerTest, openFile_runsTheCommandWithTheFileAsItsOneArgument) {
    QTemporaryDir temp;
    const QString pdf = temp.path() + QStringLiteral("/領収書 a; false.pdf");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // ls exits 0 for the existing file, and the name with an extra "x" does not exist, so ls exits
    // 2; a non-zero code is returned as a value, not thrown.
    EXPECT_EQ(runAsync(FileManager(QStringLiteral("ls")).openFile(pdf)), 0);
    EXPECT_EQ(runAsync(FileManager(QStringLiteral("ls")).openFile(pdf + QStringLiteral("x"))), 2);
    // Only a program that cannot be started throws; an exit code of any value does not.
    EXPECT_THROW(runAsync(FileManager(QStringLiteral("quillory-no-such-program")).openFile(pdf)),
                 platform::Error);
}

TEST(FileManagerTest, missingProgram_throwsErrorWithTheProcessText) {
    FileManager manager(QStringLiteral("quillory-no-such-program"));
    try {
        runAsync(manager.showFolder(QDir::tempPath()));
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& error) {
        // Only the presence of a message is checked, not its wording.
        EXPECT_FALSE(error.message().isEmpty());
    }
}

TEST(FileManagerTest, commandKilledBySignal_throwsError) {
    QTemporaryDir temp;
    const QString script = temp.path() + QStringLiteral("/crash.sh");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script kills its own shell with SIGKILL through $$, so sh ends by a signal and leaves no
    // normal exit code. showFolder passes the script path as sh's only argument.
    file.write("kill -KILL $$\n");
    file.close();
    FileManager manager(QStringLiteral("sh"));
    EXPECT_THROW(runAsync(manager.showFolder(script)), platform::Error);
}

TEST(FileManagerTest, serviceDestroyedWhileTheCommandRuns_stillCompletes) {
    auto manager = std::make_unique<FileManager>(QStringLiteral("sleep"));
    auto task = manager->showFolder(QStringLiteral("0.2"));
    // The manager is gone before the task is awaited, so the running task must not need the
    // manager to finish and report sleep's exit code of 0.
    manager.reset();
    EXPECT_EQ(runAsync(std::move(task)), 0);
}

}  // namespace
}  // namespace quillory::host
