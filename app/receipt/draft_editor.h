#pragma once
// The form's edits of the receipt being filled in: a chip or list entry chosen, text typed, the
// date field left or clicked. Each edit changes the draft and emits changed(). Runs on the UI
// thread.

#include "platform/clock.h"
#include "receipt_draft.h"

#include <QObject>

namespace quillory::screen {

class DraftEditor : public QObject {
    Q_OBJECT
public:
    // The draft and the clock outlive the editor.
    DraftEditor(ReceiptDraft& draft, const platform::Clock& clock, QObject* parent = nullptr);

    const ReceiptDraft& draft() const { return draft_; }

    void selectDate(const QString& date);
    void selectAmount(const QString& amount);
    void selectVendor(const QString& vendor);
    void typeDate(const QString& text, int cursor);
    // The date field was left: a readable date is written back as "YYYYMMDD".
    void finishDate();
    // A click into the date field: today's date when there are no candidates and it is empty.
    void clickDateField();
    void typeAmount(const QString& text, int cursor);
    void typeVendor(const QString& text, int cursor);
    void typeMemo(const QString& text, int cursor);

Q_SIGNALS:
    void changed();

private:
    ReceiptDraft& draft_;
    const platform::Clock& clock_;
};

}  // namespace quillory::screen
