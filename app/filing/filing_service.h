#pragma once
// The whole filing flow, built from the platform services it needs: the save folder (restore,
// choose, remember, resolve), filing a confirmed receipt into its month folder, and showing a
// folder in the file manager. Calls take values and give values; screens turn them into
// updates and message bars.

#include "filing/file_system.h"
#include "filing/move_recovery.h"
#include "platform/errors.h"
#include "platform/platform.h"
#include "reading/tax_rates.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace quillory::filing {

// The save folder as remembered: its path and its bookmark ("" when none could be made).
struct SaveFolder {
    QString path;
    QString bookmark;
    friend bool operator==(const SaveFolder&, const SaveFolder&) = default;
};

// What the user confirmed, taken when they confirmed it.
struct ReceiptToFile {
    QString source;    // the PDF as it lies now
    QString fileName;  // the name the file name rule built
    QString date;      // as typed: its first six characters give the year and month folders
    // What the document said that the name can't hold: the issuer's registration number ("T"
    // and 13 digits, "" when none) and the tax per rate. Not used to move the file.
    QString registrationNumber = {};
    QList<reading::RateTax> taxes = {};
};

// Where a filed receipt went, and what its filing changed, so that it can be undone.
struct FiledReceipt {
    QString source;     // the path it came from
    QString target;     // the path it was moved to
    QString shownName;  // the part of `target` after its last "/"
    QString year;
    QString month;
    QString monthFolder;           // the folder of `target`, as resolved for the filing
    bool madeMonthFolder = false;  // the filing created the month folder
    bool madeYearFolder = false;   // ... and the year folder
    // What the document said, as the receipt to file gave it (see ReceiptToFile).
    QString registrationNumber = {};
    QList<reading::RateTax> taxes = {};
};

// The save folder is not there, not the folder the user chose, or no absolute path:
// "保存先フォルダが見つかりません: {path}". Nothing was created.
class SaveFolderMissingError : public platform::Error {
public:
    explicit SaveFolderMissingError(const QString& path)
        : Error(QStringLiteral("保存先フォルダが見つかりません: ") + path) {}
};

// A filing whose file is complete at its target while its source could not be removed: both
// are there until it is finished (the source removed) or withdrawn (the filed copy removed).
struct UnfinishedMove {
    QString source;
    QString target;
    QString recordPath;
    friend bool operator==(const UnfinishedMove&, const UnfinishedMove&) = default;
};

// fileReceipt's failure when the file is complete at its target but its source could not be
// removed: what the filing would have been, and the move to finish or withdraw.
class FilingUnfinishedError : public platform::Error {
public:
    FilingUnfinishedError(const QString& message, FiledReceipt filed, UnfinishedMove move)
        : Error(message), filed_(std::move(filed)), move_(std::move(move)) {}
    const FiledReceipt& filed() const { return filed_; }
    const UnfinishedMove& move() const { return move_; }

private:
    FiledReceipt filed_;
    UnfinishedMove move_;
};

// How showing a folder in the file manager ended.
struct FolderShown {
    enum class Outcome { Shown, CommandFailed, CouldNotStart };
    Outcome outcome = Outcome::Shown;
    QString error;  // CouldNotStart: why
};

class FilingService {
public:
    // The services outlive the filing service; the file system is shared with the moves in
    // flight. The coroutines below work on a copy of this object, so a call may outlive the
    // object it was made on.
    FilingService(platform::Platform& platform, std::shared_ptr<FileSystem> fileSystem);

    // The folder kept in the preferences; nullopt when none is (the first run). Logs the
    // restored path and whether it has a bookmark.
    QCoro::Task<std::optional<SaveFolder>> restoreSaveFolder() const;

    // Lets the user pick a folder and makes its bookmark; nullopt when the user cancelled.
    // Throws when the chooser fails (logged here); a bookmark that can't be made is logged and
    // the folder is taken with its path only.
    QCoro::Task<std::optional<SaveFolder>> chooseSaveFolder() const;

    // Writes `folder` to the preferences; a folder without a bookmark removes the old one.
    QCoro::Task<void> rememberSaveFolder(SaveFolder folder) const;

    // The folder to use for one operation: where the bookmark leads, or the path when there is
    // no bookmark or it no longer resolves (logged). nullopt when the path is empty.
    QCoro::Task<std::optional<QString>> resolveSaveFolder(SaveFolder folder) const;

    // The folder to file into: the bookmark's folder, which must still be the same folder
    // (device and inode), or without a bookmark the stored absolute path, which must be a
    // folder. Throws SaveFolderMissingError otherwise; never creates anything.
    QCoro::Task<QString> requireSaveFolder(SaveFolder folder) const;

    // Finds the moves a kill cut short below the save folder and finishes or rolls back each
    // (move_recovery.h); what was done, for the user. Throws SaveFolderMissingError.
    QCoro::Task<std::vector<RecoveredMove>> recoverMoves(SaveFolder saveFolder) const;

    // Refuses, before anything moves or waits, a file name or a date whose year and month
    // folders would not stay in the save folder. Throws platform::Error with the reason.
    static void checkBeforeFiling(const ReceiptToFile& receipt);

    // Files `receipt` below the save folder: requires it, opens access around the filing,
    // makes the year and month folders, takes a free name and moves the file there. Throws the
    // filing's error once access is closed again; the source then stays where it was and what
    // the filing made is gone, except for FilingUnfinishedError: then the file is in both
    // places, to be finished or withdrawn.
    QCoro::Task<FiledReceipt> fileReceipt(ReceiptToFile receipt, SaveFolder saveFolder) const;

    // Puts a filed receipt back where it came from, through the same safe move: never over a
    // file that has taken its old place (throws platform::Error saying so, and the receipt
    // stays filed). The month and year folders go too when the filing made them and they are
    // empty now.
    QCoro::Task<void> unfileReceipt(FiledReceipt filed, SaveFolder saveFolder) const;

    // An unfinished filing: removes the source now (finished), or removes the filed copy and
    // the folders its filing made (withdrawn; only when it still holds the source's bytes).
    QCoro::Task<void> finishUnfinished(UnfinishedMove move) const;
    QCoro::Task<void> withdrawUnfinished(UnfinishedMove move) const;

    // The file system the filing moves files with (shared with what records the filings).
    std::shared_ptr<FileSystem> fileSystem() const { return fileSystem_; }

    // Shows the save folder in the file manager, or its `subPath` below it when that exists.
    QCoro::Task<FolderShown> showSaveFolder(SaveFolder saveFolder, QString subPath) const;

private:
    platform::Preferences* preferences_;
    platform::Bookmarks* bookmarks_;
    platform::FileDialogs* fileDialogs_;
    platform::FileManager* fileManager_;
    platform::Clock* clock_;
    std::shared_ptr<FileSystem> fileSystem_;
};

}  // namespace quillory::filing
