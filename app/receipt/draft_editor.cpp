/*
 * Turns form events into edits of the ReceiptDraft it holds by reference: each method forwards to
 * the draft and then emits changed(), so listeners redraw after every edit. clickDateField is the
 * only one with its own rule, and it goes through selectDate, so it too emits only when it edits.
 */
#include "draft_editor.h"

namespace quillory::screen {

DraftEditor::DraftEditor(ReceiptDraft& draft, const platform::Clock& clock, QObject* parent)
    : QObject(parent), draft_(draft), clock_(clock) {}

void DraftEditor::selectDate(const QString& date) {
    draft_.selectDate(date);
    Q_EMIT changed();
}

void DraftEditor::selectAmount(const QString& amount) {
    draft_.selectAmount(amount);
    Q_EMIT changed();
}

void DraftEditor::selectVendor(const QString& vendor) {
    draft_.selectVendor(vendor);
    Q_EMIT changed();
}

void DraftEditor::typeDate(const QString& text, int cursor) {
    draft_.typeDate(text, cursor);
    Q_EMIT changed();
}

void DraftEditor::finishDate() {
    draft_.finishDate();
    Q_EMIT changed();
}

void DraftEditor::clickDateField() {
    // Candidates or a date already present: nothing is written and changed() is not emitted.
    if (!draft_.dateCandidates().isEmpty() || !draft_.date().isEmpty()) {
        return;
    }
    const platform::LocalDateTime now = clock_.now();
    // Each part is zero-padded to 4, 2 and 2 digits, so year 7, month 3 and day 9 give "00070309".
    selectDate(QStringLiteral("%1%2%3")
                   .arg(now.year, 4, 10, QLatin1Char('0'))
                   .arg(now.month, 2, 10, QLatin1Char('0'))
                   .arg(now.day, 2, 10, QLatin1Char('0')));
}

void DraftEditor::typeAmount(const QString& text, int cursor) {
    draft_.typeAmount(text, cursor);
    Q_EMIT changed();
}

void DraftEditor::typeVendor(const QString& text, int cursor) {
    draft_.typeVendor(text, cursor);
    Q_EMIT changed();
}

void DraftEditor::typeMemo(const QString& text, int cursor) {
    draft_.typeMemo(text, cursor);
    Q_EMIT changed();
}

}  // namespace quillory::screen
