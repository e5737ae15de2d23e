#pragma once
// Moving a filed receipt after its filing: re-filed under the name new values give (a
// correction), put aside into the withdrawn folder (a withdrawal, never a deletion), and put
// back into its month folder (a restoration). Each goes through the safe no-overwrite move, a
// taken name getting the usual "_N", and answers with the path the file now has.

#include "filing/file_system.h"
#include "platform/clock.h"
#include "platform/errors.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

namespace quillory::filing {

// The values a filed name is made of, as the user typed them in the correction form.
struct ReceiptNameValues {
    QString date;    // typed in any form the receipt form reads; "YYYYMMDD" once read
    QString amount;  // typed, with or without separators and yen signs
    QString vendor;
    QString memo;
    friend bool operator==(const ReceiptNameValues&, const ReceiptNameValues&) = default;
};

// The first reason the values can't give a filed name, with the receipt form's own texts
// ("" when they can): a date that is no real day from 1900 to 2100, an amount that is no
// number, an empty vendor, characters a name part can't hold.
QString receiptValuesProblem(const ReceiptNameValues& values);
// The values as the name keeps them: the date as "YYYYMMDD", the amount as plain digits, the
// vendor and memo as typed. Only for values without a problem.
ReceiptNameValues readReceiptValues(const ReceiptNameValues& values);
// The file name the receipt form would give the values; "" while they have a problem.
QString receiptFileName(const ReceiptNameValues& values);

// {saveFolder}/.quillory/取消済み: where withdrawn receipts are kept, out of the month folders.
QString withdrawnReceiptsFolder(const QString& saveFolder);

// A correction, withdrawal or restoration asked for without a reason: refused before anything
// moves.
class ReasonMissingError : public platform::Error {
public:
    ReasonMissingError() : Error(QStringLiteral("理由を入力してください")) {}
};
// Throws ReasonMissingError when `reason` holds nothing but blanks.
void requireReason(const QString& reason);

// What a relocation needs: the save folder (already required and opened), the file system
// and the clock of the move's retry pauses. They outlive the call.
struct RelocationContext {
    QString saveFolder;
    std::shared_ptr<FileSystem> fileSystem;
    platform::Clock* clock = nullptr;
};

// Re-files the receipt at `filedPath` under the name `values` give, into their month folder
// (made when missing; the old folders stay as they are). Throws ReasonMissingError, or
// platform::Error with the values' problem, before anything moves; a failed move leaves the
// file where it was. Returns the new path (the same folder and name: the file stays).
QCoro::Task<QString> correctReceiptFile(RelocationContext context, QString filedPath,
                                        ReceiptNameValues values, QString reason);

// Moves the receipt at `filedPath` into the withdrawn folder under its own name ("_N" when
// taken). Returns the new path.
QCoro::Task<QString> withdrawReceiptFile(RelocationContext context, QString filedPath,
                                         QString reason);

// Moves a withdrawn receipt back into the month folder of `date` ("YYYYMMDD") under its own
// name ("_N" when taken), making the folders when missing. Returns the new path.
QCoro::Task<QString> restoreReceiptFile(RelocationContext context, QString withdrawnPath,
                                        QString date, QString reason);

}  // namespace quillory::filing
