/*
 * Keeps the groups of one-page PDFs split from multi-page originals. Page counting and splitting
 * run on QtConcurrent workers, and the final move of an original goes through
 * filing::safelyMoveFile. split records a group whose parts all start open, and settle closes them
 * one at a time. When the last part closes, settle drops the group, moves the original into the
 * group's folder and remembers it for putBack. reopen makes a part open again. Groups are found by
 * a linear search over their parts, and canSplit relies on the counts passed to setPageCount.
 */
#include "split_receipts.h"

#include "filing/move_record.h"
#include "filing/pdf_page_split.h"
#include "filing/safe_move.h"
#include "platform/errors.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace quillory::screen {

namespace {

QString defaultBaseFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/quillory/split");
}

// A new folder of its own under `base` (made with its parents), on a worker with the split.
QString makeGroupFolder(const QString& base) {
    // mkpath also makes missing parents and succeeds when the folder already exists.
    if (!QDir().mkpath(base)) {
        throw platform::FileSystemError(QStringLiteral("フォルダを作成できません"), base);
    }
    // QTemporaryDir replaces XXXXXX with random characters, giving each split a folder of its own
    // under the same base.
    QTemporaryDir folder(base + QStringLiteral("/XXXXXX"));
    if (!folder.isValid()) {
        throw platform::FileSystemError(QStringLiteral("フォルダを作成できません"), base);
    }
    // Without this the folder would be deleted when `folder` goes out of scope, taking the parts
    // with it.
    folder.setAutoRemove(false);
    return folder.path();
}

struct SplitDone {
    QString folder;
    QStringList parts;
};

SplitDone splitIntoFolder(const QString& base, const QString& original, const QString& password) {
    SplitDone done;
    done.folder = makeGroupFolder(base);
    try {
        done.parts = filing::splitPdfPages(original, password, done.folder);
    } catch (...) {
        QDir(done.folder).removeRecursively();
        throw;
    }
    return done;
}

int pageCountOrZero(const QString& path, const QString& password) {
    try {
        return filing::pdfPageCount(path, password);
    } catch (const std::exception&) {
        // Any std::exception gives 0, and canSplit treats 0 as not splittable.
        return 0;
    }
}

QString fileName(const QString& path) {
    // The text after the last '/': "/scans/a.pdf" gives "a.pdf". Without a '/', lastIndexOf
    // returns -1 and the whole path is kept.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

}  // namespace

SplitReceipts::SplitReceipts(std::shared_ptr<filing::FileSystem> fileSystem, platform::Clock& clock,
                             QString baseFolder)
    : fs_(std::move(fileSystem)),
      clock_(clock),
      baseFolder_(baseFolder.isEmpty() ? defaultBaseFolder() : std::move(baseFolder)) {}

void SplitReceipts::setPageCount(const QString& path, int pageCount) {
    pageCounts_.insert(path, pageCount);
}

qsizetype SplitReceipts::groupIndex(const QString& part) const {
    for (size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].parts.contains(part)) {
            return qsizetype(i);
        }
    }
    return -1;
}

bool SplitReceipts::canSplit(const QString& path) const {
    // value() gives 0 for a path never counted, so an uncounted PDF is not splittable; a part of a
    // group never is.
    return !path.isEmpty() && pageCounts_.value(path) > 1 && groupIndex(path) < 0;
}

QCoro::Task<int> SplitReceipts::countPages(QString path, QString password) {
    co_return co_await QtConcurrent::run(&pageCountOrZero, path, password);
}

QCoro::Task<QStringList> SplitReceipts::split(QString original, QString password) {
    const SplitDone done =
        co_await QtConcurrent::run(&splitIntoFolder, baseFolder_, original, password);
    Group group;
    group.original = original;
    group.folder = done.folder;
    group.password = password;
    group.parts = done.parts;
    // Each part starts open; settle and reopen then move parts out of this set and back into it.
    group.open = QSet<QString>(done.parts.begin(), done.parts.end());
    groups_.push_back(std::move(group));
    co_return done.parts;
}

bool SplitReceipts::isOpenPart(const QString& path) const {
    const qsizetype index = groupIndex(path);
    return index >= 0 && groups_[size_t(index)].open.contains(path);
}

QString SplitReceipts::passwordFor(const QString& path) const {
    const qsizetype index = groupIndex(path);
    return index >= 0 ? groups_[size_t(index)].password : QString();
}

void SplitReceipts::reopen(const QString& part) {
    if (const qsizetype index = groupIndex(part); index >= 0) {
        groups_[size_t(index)].open.insert(part);
    }
}

QCoro::Task<std::optional<SplitReceipts::PutAway>> SplitReceipts::settle(QString part) {
    const qsizetype index = groupIndex(part);
    if (index < 0) {
        co_return std::nullopt;
    }
    Group& group = groups_[size_t(index)];
    // remove() returns false for a part already settled, so a repeated settle can't put the
    // original away twice; a non-empty set means pages remain.
    if (!group.open.remove(part) || !group.open.isEmpty()) {
        co_return std::nullopt;
    }
    // No page is left: the original goes the way a filed receipt goes, into the group's folder,
    // whose records the move keeps.
    const Group done = group;
    // The group is copied and erased before the move is awaited, so it is forgotten even when the
    // move throws, and the reference `group` is not used after this line.
    groups_.erase(groups_.begin() + index);
    filing::MoveRequest request;
    request.kind = filing::MoveRecord::Kind::Filing;
    request.source = done.original;
    request.target = done.folder + QStringLiteral("/original/") + fileName(done.original);
    request.numberTakenName = true;
    request.recordFolder = filing::moveRecordFolder(done.folder);
    // The "original" subfolder is made as part of the move, in the same group folder that holds
    // the move records.
    request.foldersToMake = {done.folder + QStringLiteral("/original")};
    const filing::MoveDone moved = co_await filing::safelyMoveFile(request, *fs_, clock_);
    // Field by field: g++ 12 loses a braced temporary's strings inside a coroutine.
    PutAway putAway;
    putAway.original = done.original;
    putAway.kept = moved.target;
    putAway.folder = done.folder;
    // Set only after the move returned, and it replaces any earlier put-away.
    lastPutAway_ = putAway;
    co_return putAway;
}

QCoro::Task<QString> SplitReceipts::putBack() {
    if (!lastPutAway_) {
        // With nothing put away, an empty string is returned and nothing moves.
        co_return QString();
    }
    const PutAway putAway = *lastPutAway_;
    filing::MoveRequest request;
    request.kind = filing::MoveRecord::Kind::Undo;
    request.source = putAway.kept;
    request.target = putAway.original;
    request.numberTakenName = false;
    request.recordFolder = filing::moveRecordFolder(putAway.folder);
    co_await filing::safelyMoveFile(request, *fs_, clock_);
    // Cleared only after the move succeeded; if the move throws, the put-away stays remembered and
    // putBack can be tried again.
    lastPutAway_.reset();
    co_return putAway.original;
}

}  // namespace quillory::screen
