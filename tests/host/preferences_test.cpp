#include "services/preferences.h"
#include "platform/errors.h"
#include "run_async.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace quillory::host {
namespace {

using test::runAsync;

class PreferencesTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    QString path = temp.path() + QStringLiteral("/config/quillory/quillory.conf");

    QByteArray fileText() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFile(const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

const QStringList appKeys = {
    QStringLiteral("save_directory"), QStringLiteral("save_directory_bookmark"),
    QStringLiteral("vendor_history"), QStringLiteral("morvane_qlr_favorite_vendors")};

TEST_F(PreferencesTest, values_roundTripExactlyThroughTheFileIntoANewInstance) {
    struct Row {
        const char* name;
        QString value;
    };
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
        EXPECT_EQ(read->toUtf8(), row.value.toUtf8());
        EXPECT_EQ(read->isEmpty(), row.value.isEmpty());
    }
}

TEST_F(PreferencesTest, keys_stayDistinctAndRoundTrip) {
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
        EXPECT_TRUE(text.contains("\n" + key.toUtf8() + "=x")) << text.toStdString();
    }
}

TEST_F(PreferencesTest, absentAndRemovedKeys_readAsNothing) {
    Preferences preferences(path);
    EXPECT_EQ(runAsync(preferences.read(QStringLiteral("save_directory"))), std::nullopt);
    EXPECT_FALSE(QFile::exists(path));

    runAsync(preferences.write(QStringLiteral("save_directory"), QStringLiteral("/r")));
    runAsync(preferences.write(QStringLiteral("vendor_history"), QStringLiteral("{}")));
    runAsync(preferences.remove(QStringLiteral("save_directory")));
    runAsync(preferences.remove(QStringLiteral("never_written")));

    Preferences reopened(path);
    EXPECT_EQ(runAsync(reopened.read(QStringLiteral("save_directory"))), std::nullopt);
    EXPECT_EQ(runAsync(reopened.read(QStringLiteral("vendor_history"))), QStringLiteral("{}"));
    EXPECT_EQ(runAsync(reopened.read(QString())), std::nullopt);
}

TEST_F(PreferencesTest, laterWrite_replacesTheValue) {
    Preferences first(path);
    Preferences second(path);
    runAsync(first.write(QStringLiteral("save_directory"), QStringLiteral("/old")));
    EXPECT_EQ(runAsync(second.read(QStringLiteral("save_directory"))), QStringLiteral("/old"));
    runAsync(second.write(QStringLiteral("save_directory"), QStringLiteral("/new")));
    EXPECT_EQ(runAsync(first.read(QStringLiteral("save_directory"))), QStringLiteral("/new"));
}

TEST_F(PreferencesTest, defaultPath_isUnderXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(temp.path() + QStringLiteral("/xdg")));
    const QString defaultPath = Preferences::defaultPath();
    if (saved.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", saved);
    }
    EXPECT_EQ(defaultPath, temp.path() + QStringLiteral("/xdg/quillory/quillory.conf"));

    Preferences preferences(defaultPath);
    runAsync(preferences.write(QStringLiteral("save_directory"), QStringLiteral("/r")));
    EXPECT_TRUE(QFile::exists(defaultPath));
}

TEST_F(PreferencesTest, garbageFile_readsAsFirstRunAndIsRepairedByTheNextWrite) {
    QByteArray garbage;
    for (int i = 0; i < 8192; ++i) {
        garbage.append(static_cast<char>((i * 7919 + 13) % 256));
    }
    garbage += "\n[broken\nsave_directory\x01=\xff\xfe\n\0\0\0";
    writeFile(garbage);

    Preferences preferences(path);
    for (const QString& key : appKeys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(runAsync(preferences.read(key)), std::nullopt);
    }
    runAsync(preferences.write(QStringLiteral("save_directory"), QStringLiteral("/領収書")));
    runAsync(preferences.write(QStringLiteral("vendor_history"), QStringLiteral("{}")));

    Preferences reopened(path);
    EXPECT_EQ(runAsync(reopened.read(QStringLiteral("save_directory"))), QStringLiteral("/領収書"));
    EXPECT_EQ(runAsync(reopened.read(QStringLiteral("vendor_history"))), QStringLiteral("{}"));
}

TEST_F(PreferencesTest, handEditedValuesThatAreNoText_readAsNothing) {
    writeFile(
        "[General]\n"
        "vendor_history=a, b, c\n"
        "save_directory=@ByteArray(/r)\n"
        "morvane_qlr_favorite_vendors=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
        "save_directory_bookmark=plain\n");
    Preferences preferences(path);
    EXPECT_EQ(runAsync(preferences.read(QStringLiteral("vendor_history"))), std::nullopt);
    EXPECT_EQ(runAsync(preferences.read(QStringLiteral("save_directory"))), std::nullopt);
    EXPECT_EQ(runAsync(preferences.read(QStringLiteral("morvane_qlr_favorite_vendors"))),
              std::nullopt);
    EXPECT_EQ(runAsync(preferences.read(QStringLiteral("save_directory_bookmark"))),
              QStringLiteral("plain"));
}

TEST_F(PreferencesTest, fileThatCannotBeWritten_writeThrowsFileSystemError) {
    // A folder where the file should be, and a file where its folder should be.
    ASSERT_TRUE(QDir().mkpath(path));
    const QString blockedParent = temp.path() + QStringLiteral("/file");
    {
        QFile file(blockedParent);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const QString& target : {path, blockedParent + QStringLiteral("/quillory.conf")}) {
        SCOPED_TRACE(target.toStdString());
        Preferences preferences(target);
        try {
            runAsync(preferences.write(QStringLiteral("save_directory"), QStringLiteral("/r")));
            ADD_FAILURE() << "write reported success";
        } catch (const platform::FileSystemError& error) {
            EXPECT_EQ(error.path(), target);
        }
    }
    // Removing needs the file too.
    EXPECT_THROW(runAsync(Preferences(path).remove(QStringLiteral("save_directory"))),
                 platform::FileSystemError);
}

TEST_F(PreferencesTest, emptyKey_writeThrows) {
    Preferences preferences(path);
    EXPECT_THROW(runAsync(preferences.write(QString(), QStringLiteral("x"))), platform::Error);
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace quillory::host
