/*
 * Moves a filed receipt when its name values are corrected, when it is withdrawn into a hidden
 * folder below the save folder, or when it is restored into a month folder. Each public entry
 * first requires a non-blank reason and works out the target path. It then hands the move to
 * relocate, which records it through safelyMoveFile so an interrupted move can be recovered, and
 * returns the path the file really took. receiptValuesProblem is the shared check that
 * receiptFileName and correctReceiptFile rely on before any name is built.
 */
#include "filing/receipt_relocation.h"

#include "filing/month_folder.h"
#include "filing/move_record.h"
#include "filing/safe_move.h"
#include "platform/log.h"
#include "reading/file_name_rule.h"
#include "reading/typed_fields.h"

namespace quillory::filing {

namespace {

QString fileNameOf(const QString& path) {
    // A path with no slash is returned whole, since lastIndexOf gives -1.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// One move of a filed receipt to `target`, numbered when the name is taken.
QCoro::Task<QString> relocate(RelocationContext context, QString source, QString target,
                              QStringList foldersToMake) {
    // context is taken by value, so the coroutine frame keeps its own copy across the co_await.
    FileSystem& fs = *context.fileSystem;
    checkFileName(fileNameOf(target));
    MoveRequest request;
    request.kind = MoveRecord::Kind::Filing;
    request.source = source;
    request.target = target;
    // The returned path, done.target, can differ from target when the name was taken.
    request.numberTakenName = true;
    request.recordFolder = moveRecordFolder(context.saveFolder);
    request.foldersToMake = foldersToMake;
    const MoveDone done = co_await safelyMoveFile(request, fs, *context.clock);
    platform::logLine(QStringLiteral("移動しました: ") + source + QStringLiteral(" → ") +
                      done.target);
    co_return done.target;
}

// Built outside the coroutines: g++ 12 can't take braced lists in a coroutine body.
QStringList monthFolders(const MonthFolder& month, const QString& saveFolder) {
    // The year folder comes first, then the month folder inside it, parent before child.
    return {saveFolder + u'/' + month.year, month.path};
}

QStringList withdrawnFolders(const QString& folder) {
    // Example: for "{save}/.quillory/X" this gives "{save}/.quillory" first, then the folder
    // itself.
    return {parentFolder(folder), folder};
}

}  // namespace

QString receiptValuesProblem(const ReceiptNameValues& values) {
    // Checks run in a fixed order and the first problem found is returned; an empty string means
    // the values can name a file.
    for (const QString& typed : {values.date, values.amount, values.memo}) {
        if (QString problem = controlCharacterProblem(typed); !problem.isEmpty()) {
            return problem;
        }
    }
    if (reading::readDateEntry(values.date).state != reading::DateEntry::State::Valid) {
        return reading::dateEntryHint();
    }
    const QString amount = reading::cleanAmountEntry(values.amount);
    if (QString problem = reading::amountEntryProblem(amount); !problem.isEmpty()) {
        return problem;
    }
    if (QString problem = fileNamePartProblem(values.vendor); !problem.isEmpty()) {
        return problem;
    }
    // The required-field check comes last, after the entries that are present have been checked
    // for form.
    if (amount.isEmpty() || reading::trimWhiteSpace(values.vendor).isEmpty()) {
        return QStringLiteral("日付・金額・取引先を入力してください");
    }
    return {};
}

ReceiptNameValues readReceiptValues(const ReceiptNameValues& values) {
    return {reading::readDateEntry(values.date).date,
            reading::amountForName(reading::cleanAmountEntry(values.amount)), values.vendor,
            values.memo};
}

QString receiptFileName(const ReceiptNameValues& values) {
    // An empty name stands for values that cannot name a file.
    if (!receiptValuesProblem(values).isEmpty()) {
        return {};
    }
    const ReceiptNameValues read = readReceiptValues(values);
    return reading::suggestedFileName(read.date, read.amount, read.vendor, read.memo);
}

QString withdrawnReceiptsFolder(const QString& saveFolder) {
    return saveFolder + QStringLiteral("/.quillory/取消済み");
}

void requireReason(const QString& reason) {
    if (reading::trimWhiteSpace(reason).isEmpty()) {
        throw ReasonMissingError();
    }
}

QCoro::Task<QString> correctReceiptFile(RelocationContext context, QString filedPath,
                                        ReceiptNameValues values, QString reason) {
    requireReason(reason);
    if (const QString problem = receiptValuesProblem(values); !problem.isEmpty()) {
        throw platform::Error(problem);
    }
    const QString name = receiptFileName(values);
    const MonthFolder month = monthFolderFor(context.saveFolder, readReceiptValues(values).date);
    const QString target = month.path + u'/' + name;
    // Exact string comparison: only an identical path skips the move.
    if (target == filedPath) {
        co_return filedPath;  // the name stays: nothing to move
    }
    const QStringList folders = monthFolders(month, context.saveFolder);
    co_return co_await relocate(context, filedPath, target, folders);
}

QCoro::Task<QString> withdrawReceiptFile(RelocationContext context, QString filedPath,
                                         QString reason) {
    requireReason(reason);
    const QString folder = withdrawnReceiptsFolder(context.saveFolder);
    // The withdrawn receipt keeps its file name.
    const QString target = folder + u'/' + fileNameOf(filedPath);
    const QStringList folders = withdrawnFolders(folder);
    co_return co_await relocate(context, filedPath, target, folders);
}

QCoro::Task<QString> restoreReceiptFile(RelocationContext context, QString withdrawnPath,
                                        QString date, QString reason) {
    requireReason(reason);
    const MonthFolder month = monthFolderFor(context.saveFolder, date);
    // The date only picks the month folder; the file name is kept.
    const QString target = month.path + u'/' + fileNameOf(withdrawnPath);
    const QStringList folders = monthFolders(month, context.saveFolder);
    co_return co_await relocate(context, withdrawnPath, target, folders);
}

}  // namespace quillory::filing
