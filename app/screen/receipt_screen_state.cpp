/*
 * Builds the receipt screen state and handles its start-up loads, field edits, the checks that
 * gate confirmation, and the preview flags. The edit, selection and preview setters update a
 * member and then emit changed() so that views re-read the state; setPreviewPlaced is the one
 * setter that does not emit. The coroutines here hold a QPointer to the state and stop after an
 * await if the state has gone. Tasks started through launch are awaited only by logFailures.
 */
#include "receipt_screen_state.h"

#include "filing/month_folder.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "reading/file_name_rule.h"
#include "receipt_ui.h"

#include <QDate>

namespace quillory::screen {

namespace {

// The extracted text is set to this prompt both at construction and in _resetState.
const QString kPrompt = QStringLiteral("PDFを読み込んでください");

// Awaits a task nobody else awaits, so that what it throws reaches the log.
QCoro::Task<void> logFailures(QCoro::Task<void> task) {
    // Only a std::exception is caught and logged; anything else the task throws leaves this
    // coroutine uncaught.
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        platform::logLine(platform::errorText(error));
    }
}

}  // namespace

// The extracted text starts as kPrompt, as after _resetState, and _secureBookmarks binds to
// *platform.bookmarks at once.
ReceiptScreenState::ReceiptScreenState(platform::Platform& platform,
                                       std::shared_ptr<filing::FileSystem> fileSystem,
                                       QObject* parent)
    : QObject(parent),
      _extractedText(kPrompt),
      _secureBookmarks(*platform.bookmarks),
      _platform(platform),
      _fileSystem(std::move(fileSystem)) {}

ReceiptScreenState::~ReceiptScreenState() = default;

void ReceiptScreenState::launch(QCoro::Task<void> task) {
    logFailures(std::move(task));
}

// launch does not wait, so these three loads overlap and can finish in any order; a failure in one
// only reaches the log and does not stop the others.
void ReceiptScreenState::initState() {
    launch(_loadVendorHistory());
    launch(_loadSaveDirectory());
    launch(_loadAppVersion());
}

void ReceiptScreenState::dispose() {
    // The controllers are members: they go with the state. Disconnect the views bound to them.
    for (TextFieldController* controller :
         {&_dateController, &_amountController, &_memoController, &_vendorController}) {
        controller->disconnect();
    }
}

// Clears the candidates, the selections, the memo and all four controllers. It leaves the
// extracted text, the path and the password alone and emits nothing, so callers emit changed()
// themselves, as _resetState does.
void ReceiptScreenState::clearReceiptFields() {
    _dateCandidates = QStringList();
    _amountCandidates = QStringList();
    _selectedDate.clear();
    _selectedAmount.clear();
    _selectedVendor.clear();
    _memo.clear();
    _vendorController.clear();
    _dateController.clear();
    _amountController.clear();
    _memoController.clear();
}

void ReceiptScreenState::_resetState() {
    _extractedText = kPrompt;
    _extractedTextIsError = false;
    clearReceiptFields();
    _currentFilePath.clear();
    password_.clear();
    Q_EMIT changed();
}

// With no UI attached, the message is dropped without being logged.
void ReceiptScreenState::_showError(const QString& message) {
    if (_ui == nullptr) {
        return;
    }
    ui::MessageBar bar;
    bar.kind = ui::MessageBar::Kind::Error;
    bar.text = message;
    _ui->showMessage(bar);
}

QString ReceiptScreenState::_suggestedFileName() const {
    return reading::suggestedFileName(_selectedDate, _selectedAmount, _selectedVendor, _memo);
}

bool ReceiptScreenState::_isAmountZero() const {
    return reading::isAmountZero(_selectedAmount);
}

QString ReceiptScreenState::dateProblem() const {
    return filing::dateProblem(_selectedDate);
}

// Amount and vendor share the file-name part check; the date has its own check in dateProblem.
QString ReceiptScreenState::amountProblem() const {
    return filing::fileNamePartProblem(_selectedAmount);
}

QString ReceiptScreenState::vendorProblem() const {
    return filing::fileNamePartProblem(_selectedVendor);
}

// All four conditions must hold. The memo has no problem check of its own, but it still feeds the
// suggested name.
bool ReceiptScreenState::canConfirm() const {
    return !_suggestedFileName().isEmpty() && dateProblem().isEmpty() &&
           amountProblem().isEmpty() && vendorProblem().isEmpty();
}

QCoro::Task<void> ReceiptScreenState::_loadAppVersion() {
    QPointer<ReceiptScreenState> self(this);
    QString version;
    try {
        version = co_await _platform.packageInfo->version();
    } catch (const std::exception&) {
        // Without package information the title shows no version.
        co_return;
    }
    // The state can be destroyed while the version is read; in that case nothing is written.
    if (!self) {
        co_return;
    }
    _appVersion = version;
    Q_EMIT changed();
}

void ReceiptScreenState::selectDate(const QString& date) {
    _selectedDate = date;
    _dateController.setText(date);
    Q_EMIT changed();
}

void ReceiptScreenState::selectAmount(const QString& amount) {
    _selectedAmount = amount;
    _amountController.setText(amount);
    Q_EMIT changed();
}

// takeTyped passes the cursor along, unlike setText in selectDate. The selection becomes the raw
// typed text, with no cleaning.
void ReceiptScreenState::onDateEdited(const QString& text, int cursor) {
    _dateController.takeTyped(text, cursor);
    _selectedDate = text;
    Q_EMIT changed();
}

// Today's date is filled in only when the field is empty and no candidates exist. The parts are
// zero-padded to 4, 2 and 2 digits, so year 987, month 1, day 9 gives "09870109".
void ReceiptScreenState::onDateFieldTapped() {
    if (!_dateCandidates.isEmpty() || !_dateController.text().isEmpty()) {
        return;
    }
    const platform::LocalDateTime now = _platform.clock->now();
    const QString today = QStringLiteral("%1%2%3")
                              .arg(now.year, 4, 10, QLatin1Char('0'))
                              .arg(now.month, 2, 10, QLatin1Char('0'))
                              .arg(now.day, 2, 10, QLatin1Char('0'));
    selectDate(today);
}

// Strips ASCII and ideographic commas and spaces, so "1,200" becomes "1200". If anything was
// stripped, setText replaces the field and the typed cursor is dropped; otherwise takeTyped keeps
// the cursor.
void ReceiptScreenState::onAmountEdited(const QString& text, int cursor) {
    QString cleaned = text;
    cleaned.remove(u',').remove(u'、').remove(u' ').remove(u'\u3000');
    if (cleaned != text) {
        _amountController.setText(cleaned);
    } else {
        _amountController.takeTyped(text, cursor);
    }
    _selectedAmount = cleaned;
    Q_EMIT changed();
}

void ReceiptScreenState::onVendorEdited(const QString& text, int cursor) {
    _vendorController.takeTyped(text, cursor);
    _selectedVendor = text;
    Q_EMIT changed();
}

void ReceiptScreenState::onMemoEdited(const QString& text, int cursor) {
    _memoController.takeTyped(text, cursor);
    _memo = text;
    Q_EMIT changed();
}

// Offers the counted vendor history. A cancelled pick or a destroyed state leaves the vendor
// unchanged.
QCoro::Task<void> ReceiptScreenState::pickVendor() {
    if (_ui == nullptr) {
        co_return;
    }
    QPointer<ReceiptScreenState> self(this);
    const std::optional<QString> chosen = co_await _ui->pickVendor(vendorCounts());
    if (!self || !chosen) {
        co_return;
    }
    _vendorController.setText(*chosen);
    _selectedVendor = *chosen;
    Q_EMIT changed();
}

void ReceiptScreenState::togglePreview() {
    _showPdfPreview = !_showPdfPreview;
    Q_EMIT changed();
}

void ReceiptScreenState::openSettings() {
    if (_ui != nullptr) {
        _ui->openSettings();
    }
}

void ReceiptScreenState::setPreviewOffset(QPointF offset) {
    _previewOffset = offset;
    Q_EMIT changed();
}

// This setter emits no changed(), so this flag alone makes views re-read nothing.
void ReceiptScreenState::setPreviewPlaced(bool placed) {
    _previewPlaced = placed;
}

void ReceiptScreenState::setPreviewSize(QSizeF size) {
    _previewSize = size;
    Q_EMIT changed();
}

void ReceiptScreenState::setPreviewZoomed(bool zoomed) {
    _previewZoomed = zoomed;
    Q_EMIT changed();
}

void ReceiptScreenState::closePreview() {
    _showPdfPreview = false;
    Q_EMIT changed();
}

}  // namespace quillory::screen
