/*
 * Implements the fake platform services. Each coroutine records what it was asked, throws
 * platform::Error (or FileSystemError for preferences) when the test has set the matching error
 * field, and otherwise returns the next queued answer or a fixed value. The clock's wait, bookmark
 * resolve and startAccess can be held on a shared Gate until the test opens it. FakePlatform
 * builds one of each fake, keeps a raw pointer for the test, and hands ownership to the
 * platform.Platform it holds.
 */
#include "fake_platform.h"

#include "platform/errors.h"

#include <QCoro/QCoroSignal>
#include <QTimer>

namespace quillory::test {

namespace {

// Pops and returns the oldest queued answer, or the fallback when nothing is queued. For example,
// an empty openAnswers makes openFile answer nullopt, which callers see as a cancelled dialog.
template <typename T>
T takeFront(std::deque<T>& queue, T fallback) {
    if (queue.empty()) {
        return fallback;
    }
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

}  // namespace

QCoro::Task<std::optional<QString>> FakeFileDialogs::openFile(QString title,
                                                              QStringList extensions) {
    ++openCalls;
    lastOpenTitle = title;
    lastOpenExtensions = extensions;
    co_return takeFront(openAnswers, std::optional<QString>{});
}

QCoro::Task<QStringList> FakeFileDialogs::openFiles(QString title, QStringList extensions) {
    // A queued multi-file answer is recorded here. Otherwise the call goes through openFile, which
    // does its own counting, so each openFiles call counts once either way.
    if (!openManyAnswers.empty()) {
        ++openCalls;
        lastOpenTitle = title;
        lastOpenExtensions = extensions;
        co_return takeFront(openManyAnswers, QStringList());
    }
    const std::optional<QString> one = co_await openFile(title, extensions);
    // A single chosen path becomes a one-element list, and a cancel becomes an empty list.
    co_return one ? QStringList{*one} : QStringList();
}

QCoro::Task<std::optional<QString>> FakeFileDialogs::chooseFolder() {
    ++folderCalls;
    // The call is counted before the error check, so a failing call still shows in folderCalls.
    // Since this runs inside a coroutine, the exception reaches whoever awaits the task.
    if (folderError) {
        throw platform::Error(*folderError);
    }
    co_return takeFront(folderAnswers, std::optional<QString>{});
}

QCoro::Task<std::optional<QString>> FakeFileDialogs::saveFile(QString title, QString proposedName,
                                                              QStringList extensions) {
    ++saveCalls;
    lastSaveTitle = title;
    lastSaveProposedName = proposedName;
    lastSaveExtensions = extensions;
    // The arguments are recorded first, so a test can check the title and proposed name even when
    // the save fails.
    if (saveError) {
        throw platform::Error(*saveError);
    }
    co_return takeFront(saveAnswers, std::optional<QString>{});
}

QCoro::Task<QString> FakeBookmarks::make(QString folder) {
    if (makeError) {
        throw platform::Error(*makeError);
    }
    co_return QStringLiteral("bm:") + folder;
}

QCoro::Task<QString> FakeBookmarks::resolve(QString bookmark) {
    ++resolveCalls;
    // Copying the shared_ptr keeps the gate alive while suspended, even if the test resets
    // resolveGate in the meantime. An already open gate is not awaited, because its opened signal
    // has already fired.
    if (const std::shared_ptr<Gate> gate = resolveGate; gate && !gate->isOpen()) {
        co_await qCoro(gate.get(), &Gate::opened);
    }
    if (resolveError) {
        throw platform::Error(*resolveError);
    }
    // Strips the three-character prefix that make() adds, e.g. "bm:/docs" gives "/docs". Any other
    // text is returned unchanged.
    co_return bookmark.startsWith(QStringLiteral("bm:")) ? bookmark.mid(3) : bookmark;
}

QCoro::Task<bool> FakeBookmarks::startAccess(QString folder) {
    if (const std::shared_ptr<Gate> gate = startGate; gate && !gate->isOpen()) {
        co_await qCoro(gate.get(), &Gate::opened);
    }
    if (startError) {
        throw platform::Error(*startError);
    }
    // The folder is recorded only once the gate has passed and no error was thrown, so a failed
    // start leaves started untouched.
    started.append(folder);
    co_return startAnswer;
}

QCoro::Task<bool> FakeBookmarks::stopAccess(QString folder) {
    if (stopError) {
        throw platform::Error(*stopError);
    }
    stopped.append(folder);
    co_return stopAnswer;
}

QCoro::Task<QString> FakePackageInfo::version() {
    if (fail) {
        throw platform::Error(QStringLiteral("no package information"));
    }
    co_return versionText;
}

QCoro::Task<std::optional<QString>> FakePreferences::read(QString key) {
    if (hangReads) {
        // A timer that is never started: the read waits for ever, as a stuck store would.
        QTimer never;
        co_await qCoro(&never, &QTimer::timeout);
    }
    // A missing key answers nullopt rather than an empty value.
    const auto it = values.constFind(key);
    if (it == values.constEnd()) {
        co_return std::nullopt;
    }
    co_return *it;
}

QCoro::Task<void> FakePreferences::write(QString key, QString value) {
    // The throw comes before the counter, so writes and writtenKeys count only successful writes.
    if (failingWrites.contains(key)) {
        throw platform::FileSystemError(QStringLiteral("Cannot write preferences"), key);
    }
    ++writes;
    writtenKeys.append(key);
    values.insert(key, value);
    co_return;
}

QCoro::Task<void> FakePreferences::remove(QString key) {
    if (failingWrites.contains(key)) {
        throw platform::FileSystemError(QStringLiteral("Cannot write preferences"), key);
    }
    values.remove(key);
    co_return;
}

// Reads the current value, lets the change function decide, then optionally keeps the old text
// aside and writes the new one. A keep-aside request on an absent key is ignored. The copy is
// numbered by the list size after appending, so the first copy for key "k" answers "aside/k.1",
// the second "aside/k.2". The write goes through write(), so failingWrites and the writes counter
// apply, and a change with no value writes nothing.
QCoro::Task<std::optional<QString>> FakePreferences::update(QString key, Change change) {
    const auto it = values.constFind(key);
    const std::optional<QString> stored =
        it == values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    const platform::PreferenceChange result = change(stored);
    std::optional<QString> aside;
    if (result.keepOldAside && stored) {
        if (failingKeepAside) {
            throw platform::FileSystemError(QStringLiteral("Cannot keep a copy"), key);
        }
        keptAside.append({key, *stored});
        aside = QStringLiteral("aside/%1.%2").arg(key).arg(keptAside.size());
    }
    if (result.value) {
        co_await write(key, *result.value);
    }
    co_return aside;
}

QCoro::Task<int> FakeFileManager::showFolder(QString folder) {
    if (startError) {
        throw platform::Error(*startError);
    }
    shown.append(folder);
    co_return exitCode;
}

QCoro::Task<int> FakeFileManager::openFile(QString file) {
    if (startError) {
        throw platform::Error(*startError);
    }
    openedFiles.append(file);
    co_return exitCode;
}

QCoro::Task<void> FakeClock::wait(std::chrono::milliseconds duration) {
    // The duration is recorded before any waiting, so a test can check the requested limit while
    // the gate still holds the wait.
    waits.push_back(duration);
    if (const std::shared_ptr<Gate> gate = waitGate; gate && !gate->isOpen()) {
        co_await qCoro(gate.get(), &Gate::opened);
    }
}

// The raw pointers are taken before the unique_ptrs are moved into the platform, because a
// moved-from unique_ptr is null. The platform then owns every fake.
FakePlatform::FakePlatform() {
    auto dialogs = std::make_unique<FakeFileDialogs>();
    auto marks = std::make_unique<FakeBookmarks>();
    auto info = std::make_unique<FakePackageInfo>();
    auto folders = std::make_unique<FakeStandardFolders>();
    auto prefs = std::make_unique<FakePreferences>();
    auto opener = std::make_unique<FakeUrlOpener>();
    auto manager = std::make_unique<FakeFileManager>();
    auto time = std::make_unique<FakeClock>();
    fileDialogs = dialogs.get();
    bookmarks = marks.get();
    packageInfo = info.get();
    standardFolders = folders.get();
    preferences = prefs.get();
    urlOpener = opener.get();
    fileManager = manager.get();
    clock = time.get();
    platform.fileDialogs = std::move(dialogs);
    platform.bookmarks = std::move(marks);
    platform.packageInfo = std::move(info);
    platform.standardFolders = std::move(folders);
    platform.preferences = std::move(prefs);
    platform.urlOpener = std::move(opener);
    platform.fileManager = std::move(manager);
    platform.clock = std::move(time);
}

}  // namespace quillory::test
