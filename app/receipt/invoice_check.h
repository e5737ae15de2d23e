#pragma once
// The qualified-invoice check of the receipt on screen: the status of each registration number
// it prints on the receipt's day, looked up in the registry of issuers on a worker, and the
// registered names offered as vendors. Follows the draft: a new document or another day looks
// the numbers up again. Runs on the UI thread.

#include "platform/platform.h"
#include "receipt_draft.h"
#include "registration_badge.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>

namespace quillory::screen {

class InvoiceCheck : public QObject {
    Q_OBJECT
public:
    // The platform and the draft outlive the check.
    InvoiceCheck(platform::Platform& platform, ReceiptDraft& draft, QObject* parent = nullptr);

    // One badge per number the document prints, once the registry has answered for them
    // (or been found missing); none before.
    const QList<RegistrationBadge>& badges() const { return badges_; }
    // There is no registry to look in: the badges only tell whether the check digits hold.
    bool registryMissing() const { return registryMissing_; }

    // Looks the draft's numbers up when they or the receipt's day changed since the last time.
    void sync();
    // Looks them up again whatever changed: the registry may have been imported meanwhile.
    void recheck();

Q_SIGNALS:
    // New badges; the draft may have gained vendor candidates.
    void changed();

private:
    // The receipt's date when it is a real day; else the day last checked, or today.
    QDate receiptDay() const;
    QCoro::Task<void> lookUp(QStringList numbers, QDate day, quint64 generation);

    platform::Platform& platform_;
    ReceiptDraft& draft_;
    QString registryFile_;
    // What was last asked for; the answer of an older question is dropped.
    QStringList numbers_;
    QDate day_;
    quint64 generation_ = 0;
    QList<RegistrationBadge> badges_;
    bool registryMissing_ = false;
};

}  // namespace quillory::screen
