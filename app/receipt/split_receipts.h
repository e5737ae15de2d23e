#pragma once
// The receipts made from a PDF that holds several, one per page. Each page is written as a PDF
// of its own into a folder of the app's cache and queued like any receipt; the original stays
// where it is until every page is filed or skipped, and is then moved into that folder (the
// safe move a filing uses), from where an undo moves it back.
//
// The parts live in $XDG_CACHE_HOME/quillory/split/{id}/: a crash leaves the original in place
// (it is put away only once no page is left), so the parts are never the only copy of anything
// still to be filed and can be made again; the source's folder may be read-only or one the user
// keeps tidy, which hidden folders there would not respect.

#include "filing/file_system.h"
#include "platform/clock.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace quillory::screen {

class SplitReceipts {
public:
    // An original put away once none of its pages was left, until the next put-away.
    struct PutAway {
        QString original;  // where it was, and goes back to
        QString kept;      // where it is now
        QString folder;    // its group's folder, which holds the moves' records
    };

    // `baseFolder`: where the groups' folders are made ("" for the cache's quillory/split).
    SplitReceipts(std::shared_ptr<filing::FileSystem> fileSystem, platform::Clock& clock,
                  QString baseFolder = QString());

    // Remembers how many pages the PDF at `path` has (read by countPages).
    void setPageCount(const QString& path, int pageCount);
    // More than one page, and not itself a page of a split PDF.
    bool canSplit(const QString& path) const;
    // The page count of the PDF at `path` opened with `password`, read on a worker; 0 when it
    // can't be read.
    static QCoro::Task<int> countPages(QString path, QString password);

    // Writes each page of `original` (opened with `password`) as a PDF of its own into a new
    // folder on a worker and remembers them, in page order. Throws filing::PageSplitError or a
    // file-system error; nothing is remembered then.
    QCoro::Task<QStringList> split(QString original, QString password);

    // A page of a split PDF that is not yet filed or skipped.
    bool isOpenPart(const QString& path) const;
    // The password of the original a part comes from ("" for others): its parts keep it.
    QString passwordFor(const QString& path) const;

    // `part` was filed or skipped. When it was the last page of its original, the original is
    // moved into its group's folder and returned (also remembered as lastPutAway()); nullopt
    // otherwise. Throws when the move fails: the original then stays where it was, and the
    // group is forgotten.
    QCoro::Task<std::optional<PutAway>> settle(QString part);
    // A filed part came back (its filing was undone): it waits to be filed again.
    void reopen(const QString& part);

    const std::optional<PutAway>& lastPutAway() const { return lastPutAway_; }
    // A new filing ends what the last put-away could take back, as it does for a filing.
    void forgetPutAway() { lastPutAway_.reset(); }
    // Moves the last put-away original back where it was. Throws when it can't (the place is
    // taken: filing::NameTakenError); it stays put away then and can be tried again.
    QCoro::Task<QString> putBack();

private:
    struct Group {
        QString original;
        QString folder;
        QString password;
        QStringList parts;
        QSet<QString> open;
    };
    // The index of the group `part` belongs to; -1 for any other path.
    qsizetype groupIndex(const QString& part) const;

    std::shared_ptr<filing::FileSystem> fs_;
    platform::Clock& clock_;
    QString baseFolder_;
    QHash<QString, int> pageCounts_;
    std::vector<Group> groups_;
    std::optional<PutAway> lastPutAway_;
};

}  // namespace quillory::screen
