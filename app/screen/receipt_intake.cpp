// Taking a receipt in: the extension test on the UI thread, the read and the analysis in one
// worker call, and one update with the result.
#include "platform/errors.h"
#include "platform/log.h"
#include "receipt_screen_state.h"
#include "receipt_ui.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace quillory::screen {

QCoro::Task<void> ReceiptScreenState::_processPdfFile(QString path) {
    if (_ui != nullptr) {
        _ui->hideMessage();
    }
    if (!reading::hasPdfExtension(path)) {
        _extractedText = reading::notPdfMessage(path);
        _extractedTextIsError = true;
        Q_EMIT changed();
        co_return;
    }

    const quint64 generation = ++_intakeGeneration;
    _currentFilePath = path;
    password_.clear();
    _isLoading = true;
    _extractedText = QStringLiteral("読み込み中...");
    _extractedTextIsError = false;
    clearReceiptFields();
    Q_EMIT changed();

    // The state lives as long as the screen; it can only go when the app closes mid-read.
    QPointer<ReceiptScreenState> self(this);
    // No password on the first read. Built before the await, like the texts further down.
    const QString noPassword;
    reading::ReceiptReading result =
        co_await QtConcurrent::run(&reading::readReceiptFile, path, noPassword);
    // A protected PDF: ask for its password until it opens or the user gives up, who then
    // sees why it could not be read.
    bool wrongBefore = false;
    while (self && generation == _intakeGeneration && result.passwordRequired && _ui != nullptr) {
        const QString fileName = path.mid(path.lastIndexOf(u'/') + 1);
        const std::optional<QString> password = co_await _ui->askPassword(fileName, wrongBefore);
        if (!self || generation != _intakeGeneration || !password) {
            break;
        }
        result = co_await QtConcurrent::run(&reading::readReceiptFile, path, *password);
        if (self && !result.passwordRequired) {
            password_ = *password;
        }
        wrongBefore = true;
    }
    if (!self || generation != _intakeGeneration) {
        // A newer receipt arrived while this one was read: the screen shows that one.
        co_return;
    }
    applyReading(result);
}

void ReceiptScreenState::applyReading(const reading::ReceiptReading& result) {
    _isLoading = false;
    _extractedText = result.shownText;
    _extractedTextIsError = result.state == reading::ReadState::Failed;
    if (result.state == reading::ReadState::Failed) {
        // Nothing was read that could be filed: no form and no preview for this file.
        _currentFilePath.clear();
        password_.clear();
    }
    // The page is what the user reads the values off, above all when it holds no text.
    _showPdfPreview =
        result.state == reading::ReadState::Read || result.state == reading::ReadState::NoText;
    if (result.state == reading::ReadState::Read) {
        _dateCandidates = result.dates;
        _amountCandidates = result.amounts;
        _selectedDate = result.dates.value(0);
        _selectedAmount = result.amounts.value(0);
        _selectedVendor = result.vendor;
        _vendorController.setText(_selectedVendor);
        _dateController.setText(_selectedDate);
        _amountController.setText(_selectedAmount);
    }
    Q_EMIT changed();
}

QCoro::Task<void> ReceiptScreenState::_extractTextFromPdf() {
    QPointer<ReceiptScreenState> self(this);
    std::optional<QString> chosen;
    // Built before the await: g++ 12 cannot keep QStringLiteral temporaries across it.
    const QStringList extensions(QString::fromLatin1("pdf"));
    const QString title = QString::fromUtf8("PDFを選択して読み込む");
    try {
        chosen = co_await _platform.fileDialogs->openFile(title, extensions);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("ファイル選択エラー: ") + platform::errorText(error));
        co_return;
    }
    if (!self || !chosen || chosen->isEmpty()) {
        co_return;
    }
    co_await _processPdfFile(*chosen);
}

QCoro::Task<void> ReceiptScreenState::onFilesDropped(QStringList paths) {
    if (paths.isEmpty()) {
        co_return;
    }
    const QString first = paths.first();
    platform::logLine(QStringLiteral("ドロップされたファイル: ") + first);
    co_await _processPdfFile(first);
}

void ReceiptScreenState::onDragEntered() const {
    platform::logLine(QStringLiteral("ドラッグ進入"));
}

void ReceiptScreenState::onDragExited() const {
    platform::logLine(QStringLiteral("ドラッグ退出"));
}

}  // namespace quillory::screen
