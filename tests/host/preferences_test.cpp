/*
 * Tests Preferences, a store of string values under string keys kept in one file at a given path,
 * through write, read, remove and update, each awaited with runAsync. Separate instances opened on
 * the same path show that each call works from what is in the file, so writes by one instance are
 * seen by the other. update is checked for rereading the file, keeping an unusable old value aside
 * in a copy, leaving the file alone on an empty or throwing change, and waiting on the event loop
 * for a lock file beside the config file. Broken files, non-text values, unwritable targets, XDG
 * placement and a two-process counting race are covered as well. The race uses a helper executable
 * at COUNT_VENDOR_USES_PATH.
 */
#include "services/preferences.h"
#include "platform/errors.h"
#include "platform/preference_keys.h"
#include "reading/vendor_history.h"
#include "run_async.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace quillory::host {
namespace {

using test::runAsync;

// Each test gets its own temporary folder. path lies two folders below it, and those folders do
// not exist yet, so tests also show whether Preferences creates them.
class PreferencesTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    QString path = temp.path() + QStringLiteral("/config/quillory/quillory.conf");

    // Gives an empty array when the file cannot be opened, so comparing the file before and after
    // also works when no file exists.
    QByteArray fileText() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Creates the parent folders first, because path starts out two levels below a folder that
    // does not exist yet.
    void writeFile(const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// The four keys the application uses, reused by several tests below.
const QStringList appKeys = {
    platform::preference_keys::saveDirectory(), platform::preference_keys::saveDirectoryBookmark(),
    platform::preference_keys::vendorHistory(), platform::preference_keys::favoriteVendors()};

TEST_F(PreferencesTest, values_roundTripExactlyThroughTheFileIntoANewInstance) {
    struct Row {
        const char* name;
        QString value;
    };
    // Values that look like file syntax, @-prefixed forms, escapes, edge whitespace, line breaks
    // and non-Latin text. Each must come back exactly as written.
    const Row rows[] = {
        {"path", QStringLiteral("/home/user/領収書")},
        {"empty", QString()},
        {"commas", QStringLiteral("a,b,,c")},
        {"quotes", QStringLiteral("\"quoted\" and 'single'")},
        {"backslashes", QStringLiteral("C:\\receipts\\\\2024\\")},
        {"line breaks", QStringLiteral("line1\nline2\r\nline3\n")},
        {"tabs", QStringLiteral("\tindented\t")},
        {"outer blanks", QStringLiteral("  padded  ")},
        {"ini syntax", QStringLiteral("[General]\nkey=value; comment # more")},
        {"leading at", QStringLiteral("@ByteArray(abc)")},
        {"leading at variant", QStringLiteral("@Variant(\\0\\0\\0\\x7f)")},
        {"japanese json",
         QStringLiteral(
             "{\"アマゾン\":{\"count\":3,\"lastUsed\":\"2024-03-15T10:20:30.123456\"}}")},
        {"json array", QStringLiteral("[\"スターバックス\",\"Amazon\",\"ｶﾀｶﾅ\"]")},
        {"emoji and nbsp", QStringLiteral("📁 開く\u00a0\u3000end")},
        {"percent escapes", QStringLiteral("%2F%U65E5%%")},
        {"true-like", QStringLiteral("true")},
        {"number-like", QStringLiteral("0012")},
    };
    {
        // The writing instance lives in an inner block and is gone before reopened exists, so
        // reopened can only get the values from the file.
        Preferences preferences(path);
        for (const Row& row : rows) {
            runAsync(preferences.write(QString::fromLatin1(row.name), row.value));
        }
    }
    Preferences reopened(path);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = runAsync(reopened.read(QString::fromLatin1(row.name)));
        ASSERT_TRUE(read.has_value());
        // Comparing UTF-8 bytes makes every character count, including carriage returns, tabs and
        // non-breaking spaces. The has_value check before it means the empty row must read as
        // present and empty, not as absent.
        EXPECT_EQ(read->toUtf8(), row.value.toUtf8());
        EXPECT_EQ(read->isEmpty(), row.value.isEmpty());
    }
}

TEST_F(PreferencesTest, keys_stayDistinctAndRoundTrip) {
    // Keys with slashes, backslashes, percent signs, case differences and file-syntax characters.
    // Each must keep its own entry and read back its own numbered value.
    const QStringList keys =
        appKeys + QStringList{
                      QStringLiteral("a/b"),          QStringLiteral("a//b"),
                      QStringLiteral("/a/b"),         QStringLiteral("a/b/"),
                      QStringLiteral("a\\b"),         QStringLiteral("a%2Fb"),
                      QStringLiteral("50%"),          QStringLiteral("Key"),
                      QStringLiteral("key"),          QStringLiteral("General"),
                      QStringLiteral("with space"),   QStringLiteral("eq=uals"),
                      QStringLiteral("semi;colon"),   QStringLiteral("#hash"),
                      QStringLiteral("日本語のキー"), QStringLiteral("[section]"),
                  };
    Preferences preferences(path);
    for (int i = 0; i < keys.size(); ++i) {
        runAsync(preferences.write(keys[i], QStringLiteral("value %1").arg(i)));
    }
    Preferences reopened(path);
    for (int i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].toStdString());
        EXPECT_EQ(runAsync(reopened.read(keys[i])), QStringLiteral("value %1").arg(i));
    }
    // "a" is only the leading part of the "a/b" keys and was never written itself. "KEY" differs
    // only by case from "Key" and "key", so a nullopt here shows keys are case-sensitive.
    EXPECT_EQ(runAsync(reopened.read(QStringLiteral("a"))), std::nullopt);
    EXPECT_EQ(runAsync(reopened.read(QStringLiteral("KEY"))), std::nullopt);
}

TEST_F(PreferencesTest, appKeys_appearUnderTheirOwnNamesInTheFile) {
    Preferences preferences(path);
    for (const QString& key : appKeys) {
        runAsync(preferences.write(key, QStringLiteral("x")));
    }
    const QByteArray text = fileText();
    for (const QString& key : appKeys) {
        SCOPED_TRACE(key.toStdString());
        // Each application key must start a line of the file in the plain form key=x.
        EXPECT_TRUE(text.contains("\n" + key.toUtf8() + "=x")) << text.toStdString();
    }
}

TEST_F(PreferencesTest, absentAndRemovedKeys_readAsNothing) {
    Preferences preferences(path);
    // Reading from a file that does not exist gives nullopt and does not create the file.
    EXPECT_EQ(runAsync(preferences.read(platform::preference_keys::saveDirectory())), std::nullopt);
    EXPECT_FALSE(QFile::exists(path));

    runAsync(preferences.write(platform::preference_keys::saveDirectory(), QStringLiteral("/r")));
    runAsync(preferences.write(platform::preference_keys::vendorHistory(), QStringLiteral("{}")));
    runAsync(preferences.remove(platform::preference_keys::saveDirectory()));
    // Removing a key that was never written completes without throwing.
    runAsync(preferences.remove(QStringLiteral("never_written")));

    Preferences reopened(path);
    EXPECT_EQ(runAsync(reopened.read(platform::preference_keys::saveDirectory())), std::nullopt);
    EXPECT_EQ(runAsync(reopened.read(platform::preference_keys::vendorHistory())),
              QStringLiteral("{}"));
    // An empty key reads as nothing, while writing one throws, as the emptyKey test shows.
    EXPECT_EQ(runAsync(reopened.read(QString())), std::nullopt);
}

TEST_F(PreferencesTest, laterWrite_replacesTheValue) {
    // Two instances on one path. Each read returns the other instance's latest write, so neither
    // may answer from a stale copy.
    Preferences first(path);
    Preferences second(path);
    runAsync(first.write(platform::preference_keys::saveDirectory(), QStringLiteral("/old")));
    EXPECT_EQ(runAsync(second.read(platform::preference_keys::saveDirectory())),
              QStringLiteral("/old"));
    runAsync(second.write(platform::preference_keys::saveDirectory(), QStringLiteral("/new")));
    EXPECT_EQ(runAsync(first.read(platform::preference_keys::saveDirectory())),
              QStringLiteral("/new"));
}

TEST_F(PreferencesTest, defaultPath_isUnderXdgConfigHome) {
    // The old value is restored right after defaultPath is taken, before any expectation, so a
    // failed check cannot leave the changed environment behind. isNull tells an unset variable
    // from one set to empty.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(temp.path() + QStringLiteral("/xdg")));
    const QString defaultPath = Preferences::defaultPath();
    if (saved.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", saved);
    }
    EXPECT_EQ(defaultPath, temp.path() + QStringLiteral("/xdg/quillory/quillory.conf"));

    // The first write has to create the quillory folder under the XDG folder.
    Preferences preferences(defaultPath);
    runAsync(preferences.write(platform::preference_keys::saveDirectory(), QStringLiteral("/r")));
    EXPECT_TRUE(QFile::exists(defaultPath));
}

TEST_F(PreferencesTest, garbageFile_readsAsFirstRunAndIsRepairedByTheNextWrite) {
    QByteArray garbage;
    // Deterministic noise from (i*7919+13)%256: i=0 gives 13 and i=1 gives 7932%256=252. An
    // unclosed section header and a line with non-text bytes follow it.
    for (int i = 0; i < 8192; ++i) {
        garbage.append(static_cast<char>((i * 7919 + 13) % 256));
    }
    garbage += "\n[broken\nsave_directory\x01=\xff\xfe\n\0\0\0";
    writeFile(garbage);

    // A file that cannot be parsed reads as a first run, with nullopt for every key and no
    // exception. The writes after it must leave a file a new instance reads both values from.
    Preferences preferences(path);
    for (const QString& key : appKeys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(runAsync(preferences.read(key)), std::nullopt);
    }
    runAsync(
        preferences.write(platform::preference_keys::saveDirectory(), QStringLiteral("/領収書")));
    runAsync(preferences.write(platform::preference_keys::vendorHistory(), QStringLiteral("{}")));

    Preferences reopened(path);
    EXPECT_EQ(runAsync(reopened.read(platform::preference_keys::saveDirectory())),
              QStringLiteral("/領収書"));
    EXPECT_EQ(runAsync(reopened.read(platform::preference_keys::vendorHistory())),
              QStringLiteral("{}"));
}

TEST_F(PreferencesTest, handEditedValuesThatAreNoText_readAsNothing) {
    // Hand-written entries: a list-like value with commas, and @ByteArray and @Variant forms. Only
    // the plain word is expected to read back; the others read as nothing.
    writeFile(
        "[General]\n"
        "vendor_history=a, b, c\n"
        "save_directory=@ByteArray(/r)\n"
        "morvane_qlr_favorite_vendors=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
        "save_directory_bookmark=plain\n");
    Preferences preferences(path);
    EXPECT_EQ(runAsync(preferences.read(platform::preference_keys::vendorHistory())), std::nullopt);
    EXPECT_EQ(runAsync(preferences.read(platform::preference_keys::saveDirectory())), std::nullopt);
    EXPECT_EQ(runAsync(preferences.read(platform::preference_keys::favoriteVendors())),
              std::nullopt);
    EXPECT_EQ(runAsync(preferences.read(platform::preference_keys::saveDirectoryBookmark())),
              QStringLiteral("plain"));
}

TEST_F(PreferencesTest, fileThatCannotBeWritten_writeThrowsFileSystemError) {
    // A folder where the file should be, and a file where its folder should be.
    ASSERT_TRUE(QDir().mkpath(path));
    // A plain file standing where a folder is needed, so nothing can be created below it.
    const QString blockedParent = temp.path() + QStringLiteral("/file");
    {
        QFile file(blockedParent);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Both targets must fail with FileSystemError, and the error's path is exactly the file that
    // could not be written.
    for (const QString& target : {path, blockedParent + QStringLiteral("/quillory.conf")}) {
        SCOPED_TRACE(target.toStdString());
        Preferences preferences(target);
        try {
            runAsync(preferences.write(platform::preference_keys::saveDirectory(),
                                       QStringLiteral("/r")));
            ADD_FAILURE() << "write reported success";
        } catch (const platform::FileSystemError& error) {
            EXPECT_EQ(error.path(), target);
        }
    }
    // Removing needs the file too.
    EXPECT_THROW(runAsync(Preferences(path).remove(platform::preference_keys::saveDirectory())),
                 platform::FileSystemError);
}

TEST_F(PreferencesTest, emptyKey_writeThrows) {
    Preferences preferences(path);
    // An empty key throws before anything is written, so no file appears.
    EXPECT_THROW(runAsync(preferences.write(QString(), QStringLiteral("x"))), platform::Error);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PreferencesTest, update_readsWhatAnotherInstanceWroteAndKeepsAnUnreadableValueAside) {
    Preferences mine(path);
    Preferences other(path);
    runAsync(mine.write(platform::preference_keys::vendorHistory(), QStringLiteral("one")));
    // Written by another instance after this one read the file.
    runAsync(other.write(platform::preference_keys::vendorHistory(), QStringLiteral("two")));
    std::optional<QString> seen;
    // A Change receives the stored value, or nullopt when there is none, and returns a
    // PreferenceChange. A false second field here means no copy is kept aside, so update returns
    // nullopt.
    const platform::Preferences::Change append = [&](const std::optional<QString>& stored) {
        seen = stored;
        return platform::PreferenceChange{stored.value_or(QString()) + QStringLiteral("+"), false};
    };
    EXPECT_EQ(runAsync(mine.update(platform::preference_keys::vendorHistory(), append)),
              std::nullopt);
    // update saw "two", not the "one" this instance wrote, so it rereads the file rather than
    // using what mine last knew.
    EXPECT_EQ(seen, QStringLiteral("two"));
    EXPECT_EQ(runAsync(other.read(platform::preference_keys::vendorHistory())),
              QStringLiteral("two+"));
    // The lock file exists after update and sits in the same folder as the config file.
    EXPECT_TRUE(QFile::exists(mine.lockPath()));
    EXPECT_EQ(QFileInfo(mine.lockPath()).absolutePath(), QFileInfo(path).absolutePath());

    // A value that can't be used is copied beside the file, byte for byte, before it goes.
    const QString unreadable = QStringLiteral("{\"取引先\": [broken");
    runAsync(mine.write(platform::preference_keys::vendorHistory(), unreadable));
    // A true second field asks update to keep the old value aside. update returns the copy's path,
    // a file beside the config file named "vendor_history.unreadable-" plus a suffix ending in
    // ".json". The copy holds the old value's UTF-8 bytes, and the new value "{}" replaces it.
    const platform::Preferences::Change replace = [](const std::optional<QString>&) {
        return platform::PreferenceChange{QStringLiteral("{}"), true};
    };
    const std::optional<QString> aside =
        runAsync(mine.update(platform::preference_keys::vendorHistory(), replace));
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(QFileInfo(*aside).absolutePath(), QFileInfo(path).absolutePath());
    EXPECT_TRUE(
        QFileInfo(*aside).fileName().startsWith(QStringLiteral("vendor_history.unreadable-")));
    EXPECT_TRUE(aside->endsWith(QStringLiteral(".json")));
    QFile copy(*aside);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), unreadable.toUtf8());
    EXPECT_EQ(runAsync(mine.read(platform::preference_keys::vendorHistory())),
              QStringLiteral("{}"));

    // A change that says nothing leaves the file alone; one that throws stores nothing.
    const QByteArray before = fileText();
    // A default PreferenceChange stores nothing and leaves the file unchanged.
    const platform::Preferences::Change nothing = [](const std::optional<QString>&) {
        return platform::PreferenceChange{};
    };
    runAsync(mine.update(platform::preference_keys::vendorHistory(), nothing));
    // The change's exception comes out of update, and the byte comparison afterwards shows nothing
    // was written.
    const platform::Preferences::Change failing =
        [](const std::optional<QString>&) -> platform::PreferenceChange {
        throw platform::Error(QStringLiteral("no"));
    };
    EXPECT_THROW(runAsync(mine.update(platform::preference_keys::vendorHistory(), failing)),
                 platform::Error);
    EXPECT_EQ(fileText(), before);
}

TEST_F(PreferencesTest, update_waitsOnTheEventLoopWhileAnotherInstanceHoldsTheLock) {
    Preferences preferences(path);
    // The lock file lives beside the config file, whose folder does not exist yet.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // The test takes the exclusive flock itself, standing in for another instance that holds the
    // lock.
    const int held = ::open(QFile::encodeName(preferences.lockPath()).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Released by a timer: the update gets the lock only if it leaves the event loop running.
    bool released = false;
    // The timer can only fire if update keeps the event loop running while it waits. A blocking
    // wait for the lock would never see the release.
    QTimer::singleShot(50, [&released, held] {
        released = true;
        ::flock(held, LOCK_UN);
    });
    const platform::Preferences::Change change = [&released](const std::optional<QString>&) {
        // The change must not run before the lock is released, so it runs only once update holds
        // the lock.
        EXPECT_TRUE(released);
        return platform::PreferenceChange{QStringLiteral("after"), false};
    };
    runAsync(preferences.update(platform::preference_keys::vendorHistory(), change));
    EXPECT_TRUE(released);
    EXPECT_EQ(runAsync(preferences.read(platform::preference_keys::vendorHistory())),
              QStringLiteral("after"));
    ::close(held);
}

// Two processes each record 40 uses of the same vendor at the same time. A read-modify-write by
// one process that overwrote the other's result would leave fewer than 2*40=80 uses.
TEST_F(PreferencesTest, twoProcessesCountingOneVendor_loseNoCount) {
    constexpr int kUses = 40;
    QProcess first;
    QProcess second;
    const QStringList arguments{path, QStringLiteral("アマゾン"), QString::number(kUses)};
    first.start(QStringLiteral(COUNT_VENDOR_USES_PATH), arguments);
    second.start(QStringLiteral(COUNT_VENDOR_USES_PATH), arguments);
    for (QProcess* process : {&first, &second}) {
        // Up to 120 seconds per process. A crash or non-zero exit fails the test, with the
        // helper's error output shown.
        ASSERT_TRUE(process->waitForFinished(120000)) << process->errorString().toStdString();
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    const std::optional<QString> stored =
        runAsync(Preferences(path).read(platform::preference_keys::vendorHistory()));
    ASSERT_TRUE(stored.has_value());
    // The stored text must decode as a vendor history holding exactly one vendor whose count is
    // 80.
    const std::optional<reading::VendorHistoryMap> history = reading::decodeVendorHistory(*stored);
    ASSERT_TRUE(history.has_value()) << stored->toStdString();
    ASSERT_EQ(history->size(), 1u);
    EXPECT_EQ(history->front().first, QStringLiteral("アマゾン"));
    EXPECT_EQ(history->front().second.count, 2 * kUses);
}

}  // namespace
}  // namespace quillory::host
