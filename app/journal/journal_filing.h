#pragma once
// The journal's part in filing: the events of a receipt filed and undone, appended after the
// move is done. An event that can't be appended is kept as a pending marker in
// {save}/.quillory/journal-pending/ and appended at the next start, so the receipt is never
// lost to the journal.

#include "filing/file_system.h"
#include "journal/journal.h"
#include "journal/journal_event.h"
#include "platform/preferences.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <memory>

namespace quillory::journal {

// What the filing knew about a receipt it filed.
struct FiledReceiptFacts {
    QString saveFolder;
    QString target;       // absolute path of the filed file
    QString sourcePath;   // where it was taken in from
    QDateTime takenInAt;  // invalid when unknown
    QString date;         // YYYYMMDD
    qint64 amount = 0;
    QString vendor;
    QString memo;
    QString registrationNumber;
    QList<reading::RateTax> taxes;
};

// The facts of a receipt filed at `target` ({save}/{YYYY}/{MM}/{name}) from `source`: the save
// folder from the target's place, the values read back from its name.
FiledReceiptFacts filingFacts(const QString& target, const QString& source,
                              const QString& registrationNumber = {},
                              const QList<reading::RateTax>& taxes = {});

// `absolutePath` relative to `saveFolder`, "/"-separated; "" when it lies outside.
QString relativeToSaveFolder(const QString& saveFolder, const QString& absolutePath);

// The values of a file in the save folder as its name and bytes tell them (the hash read
// through `fs`); the registration number and taxes stay empty.
ReceiptValues valuesFromFile(const QString& saveFolder, const QString& relativePath,
                             const filing::FileSystem& fs);

// The "filed" event of `facts` (hashing the filed file through `fs`).
Event filedEvent(const FiledReceiptFacts& facts, const QString& person,
                 const filing::FileSystem& fs);

// Appends `event`; when that fails keeps it as a pending marker, logs it and rethrows.
void appendOrKeepPending(Journal& journal, const Event& event);

// Blocking forms: append the "filed" event of a receipt just filed, and the "undone" event of a
// filing put back from `filedPath` (the values the journal had for it, else those of its
// name). Throw after keeping the event pending.
void recordFiledNow(const FiledReceiptFacts& facts, const QString& person,
                    std::shared_ptr<filing::FileSystem> fs);
void recordUndoneNow(const QString& saveFolder, const QString& filedPath, const QString& sourcePath,
                     const QString& person, std::shared_ptr<filing::FileSystem> fs);

// The filing screen's one-line hooks: the person from the preferences, the append on a worker.
// Answer "" when recorded, else the text to show the user (the event is kept pending and
// recorded at the next start; the receipt stays filed).
QCoro::Task<QString> recordFiled(FiledReceiptFacts facts, platform::Preferences& preferences,
                                 std::shared_ptr<filing::FileSystem> fs);
QCoro::Task<QString> recordUndone(QString saveFolder, QString filedPath, QString sourcePath,
                                  platform::Preferences& preferences,
                                  std::shared_ptr<filing::FileSystem> fs);

// The person to record: the "担当者" preference, else the system account.
QCoro::Task<QString> personFromPreferences(platform::Preferences& preferences);

// {save}/.quillory/journal-pending
QString pendingFolder(const QString& saveFolder);

}  // namespace quillory::journal
