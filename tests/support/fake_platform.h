#pragma once
// Fakes of every platform service. Each finishes at once with what the test set up, and
// records what it was asked.

#include "platform/platform.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillory::test {

class FakeFileDialogs : public platform::FileDialogs {
public:
    // Answers, taken in order; an empty queue answers "cancelled".
    std::deque<std::optional<QString>> openAnswers;
    std::deque<QStringList> openManyAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    // When set, chooseFolder throws this message.
    std::optional<QString> folderError;
    std::optional<QString> saveError;
    int openCalls = 0;
    int folderCalls = 0;
    int saveCalls = 0;
    QString lastOpenTitle;
    QStringList lastOpenExtensions;
    QString lastSaveTitle;
    QString lastSaveProposedName;
    QStringList lastSaveExtensions;

    QCoro::Task<std::optional<QString>> openFile(QString title, QStringList extensions) override;
    // Takes its answer from openManyAnswers, else one path from openAnswers.
    QCoro::Task<QStringList> openFiles(QString title, QStringList extensions) override;
    QCoro::Task<std::optional<QString>> chooseFolder() override;
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString proposedName,
                                                 QStringList extensions) override;
};

// Holds back a fake's answer until the test opens it, to put work in between.
class Gate : public QObject {
    Q_OBJECT
public:
    bool isOpen() const { return open_; }
    void open() {
        open_ = true;
        Q_EMIT opened();
    }
Q_SIGNALS:
    void opened();

private:
    bool open_ = false;
};

class FakeBookmarks : public platform::Bookmarks {
public:
    // When set, startAccess waits until the gate opens.
    std::shared_ptr<Gate> startGate;
    // When set, resolve waits until the gate opens.
    std::shared_ptr<Gate> resolveGate;
    // make() gives "bm:" + folder unless makeError is set.
    std::optional<QString> makeError;
    // resolve() strips "bm:" unless resolveError is set.
    std::optional<QString> resolveError;
    bool startAnswer = true;
    bool stopAnswer = true;
    std::optional<QString> startError;
    std::optional<QString> stopError;
    QStringList started;  // folders access was started for
    QStringList stopped;
    int resolveCalls = 0;

    QCoro::Task<QString> make(QString folder) override;
    QCoro::Task<QString> resolve(QString bookmark) override;
    QCoro::Task<bool> startAccess(QString folder) override;
    QCoro::Task<bool> stopAccess(QString folder) override;
};

class FakePackageInfo : public platform::PackageInfo {
public:
    QString versionText = QStringLiteral("1.4.2+17");
    bool fail = false;
    QCoro::Task<QString> version() override;
};

class FakeStandardFolders : public platform::StandardFolders {
public:
    QString root = QStringLiteral("/tmp");
    QString documents() const override { return root; }
    QString appData() const override { return root; }
    QString cache() const override { return root; }
    // A temporary folder of its own, so that what the app keeps there (the index of filed
    // receipts) never outlives the test.
    QString dataHome() const override { return data.path(); }
    QTemporaryDir data;
};

class FakePreferences : public platform::Preferences {
public:
    QMap<QString, QString> values;
    // Keys whose write throws a FileSystemError.
    QStringList failingWrites;
    // When set, reads never complete (the coroutine waits on a signal that never comes).
    bool hangReads = false;
    // When set, keeping a copy aside throws a FileSystemError.
    bool failingKeepAside = false;
    int writes = 0;
    QStringList writtenKeys;  // in order of writing
    // The copies kept aside by update(): key and text, in order; each answers the path
    // "aside/{key}.{n}".
    QList<QPair<QString, QString>> keptAside;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    // Atomic by nature: the fake finishes at once. A write it makes counts in `writes`.
    QCoro::Task<std::optional<QString>> update(QString key, Change change) override;
};

class FakeUrlOpener : public platform::UrlOpener {
public:
    std::vector<QUrl> opened;
    bool open(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
};

class FakeFileManager : public platform::FileManager {
public:
    int exitCode = 0;
    std::optional<QString> startError;
    QStringList shown;
    QStringList openedFiles;
    QCoro::Task<int> showFolder(QString folder) override;
    QCoro::Task<int> openFile(QString file) override;
};

class FakeClock : public platform::Clock {
public:
    // When set, wait() holds until the gate opens; otherwise it finishes at once.
    std::shared_ptr<Gate> waitGate;
    platform::LocalDateTime current{2024, 3, 15, 10, 20, 30, 123456};
    std::vector<std::chrono::milliseconds> waits;
    platform::LocalDateTime now() const override { return current; }
    QCoro::Task<void> wait(std::chrono::milliseconds duration) override;
};

// A Platform whose services are the fakes above; the raw pointers stay valid as long as the
// Platform lives.
struct FakePlatform {
    platform::Platform platform;
    FakeFileDialogs* fileDialogs = nullptr;
    FakeBookmarks* bookmarks = nullptr;
    FakePackageInfo* packageInfo = nullptr;
    FakeStandardFolders* standardFolders = nullptr;
    FakePreferences* preferences = nullptr;
    FakeUrlOpener* urlOpener = nullptr;
    FakeFileManager* fileManager = nullptr;
    FakeClock* clock = nullptr;

    FakePlatform();
};

}  // namespace quillory::test
