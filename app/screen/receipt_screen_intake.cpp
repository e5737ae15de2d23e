// Taking a receipt in: the extension test on the UI thread, the read and the analysis in one
// worker call (again with a password for a protected PDF), and one update with the result.
#include "platform/errors.h"
#include "platform/log.h"
#include "receipt_screen_state.h"
#include "receipt_ui.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace quillory::screen {

void ReceiptScreenState::pickPdf() {
    launch(pickAndTakeIn());
}

void ReceiptScreenState::dropFiles(const QStringList& paths) {
    if (paths.isEmpty()) {
        return;
    }
    const QString first = paths.first();
    platform::logLine(QStringLiteral("ドロップされたファイル: ") + first);
    launch(takeIn(first));
}

void ReceiptScreenState::dragEntered() const {
    platform::logLine(QStringLiteral("ドラッグ進入"));
}

void ReceiptScreenState::dragLeft() const {
    platform::logLine(QStringLiteral("ドラッグ退出"));
}

QCoro::Task<void> ReceiptScreenState::takeIn(QString path) {
    if (ui_ != nullptr) {
        ui_->hideMessage();
    }
    if (!reading::hasPdfExtension(path)) {
        extractedText_ = reading::notPdfMessage(path);
        extractedTextIsError_ = true;
        Q_EMIT changed();
        co_return;
    }

    const quint64 generation = ++intakeGeneration_;
    cancelRecognition();
    currentFilePath_ = path;
    password_.clear();
    preview_.setDocument(path, QString());
    loading_ = true;
    extractedText_ = QStringLiteral("読み込み中...");
    extractedTextIsError_ = false;
    textIsRecognised_ = false;
    draft_.clear();
    Q_EMIT changed();

    // The state lives as long as the screen; it can only go when the app closes mid-read.
    QPointer<ReceiptScreenState> self(this);
    // No password on the first read. Built before the await, like the texts further down.
    const QString noPassword;
    reading::ReceiptReading result =
        co_await QtConcurrent::run(&reading::readReceiptFile, path, noPassword);
    // A protected PDF: ask for its password until it opens or the user gives up, who then
    // sees why it could not be read.
    QString password;
    bool wrongBefore = false;
    while (self && generation == intakeGeneration_ && result.passwordRequired && ui_ != nullptr) {
        const QString fileName = path.mid(path.lastIndexOf(u'/') + 1);
        const std::optional<QString> given = co_await ui_->askPassword(fileName, wrongBefore);
        if (!self || generation != intakeGeneration_ || !given) {
            break;
        }
        result = co_await QtConcurrent::run(&reading::readReceiptFile, path, *given);
        password = *given;
        wrongBefore = true;
    }
    if (!self || generation != intakeGeneration_) {
        // A newer receipt arrived while this one was read: the screen shows that one.
        co_return;
    }
    if (result.state == reading::ReadState::NoText) {
        result = co_await recogniseScan(std::move(result), path, password, generation);
        if (!self || generation != intakeGeneration_) {
            co_return;
        }
    }
    applyReading(result, result.passwordRequired ? QString() : password);
}

void ReceiptScreenState::applyReading(const reading::ReceiptReading& result,
                                      const QString& password) {
    loading_ = false;
    extractedText_ = result.shownText;
    extractedTextIsError_ = result.state == reading::ReadState::Failed;
    textIsRecognised_ =
        result.state == reading::ReadState::Read && result.source == reading::TextSource::Ocr;
    if (result.state == reading::ReadState::Failed) {
        // Nothing was read that could be filed: no form and no preview for this file.
        currentFilePath_.clear();
        password_.clear();
    } else {
        password_ = password;
    }
    preview_.setDocument(currentFilePath_, password_);
    // The page is what the user reads the values off, above all when it holds no text.
    preview_.setWanted(result.state == reading::ReadState::Read ||
                       result.state == reading::ReadState::NoText);
    if (result.state == reading::ReadState::Read) {
        draft_.propose(result);
    }
    Q_EMIT changed();
}

QCoro::Task<void> ReceiptScreenState::pickAndTakeIn() {
    QPointer<ReceiptScreenState> self(this);
    std::optional<QString> chosen;
    // Built before the await: g++ 12 cannot keep QStringLiteral temporaries across it.
    const QStringList extensions(QString::fromLatin1("pdf"));
    const QString title = QString::fromUtf8("PDFを選択して読み込む");
    try {
        chosen = co_await platform_.fileDialogs->openFile(title, extensions);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("ファイル選択エラー: ") + platform::errorText(error));
        co_return;
    }
    if (!self || !chosen || chosen->isEmpty()) {
        co_return;
    }
    co_await takeIn(*chosen);
}

}  // namespace quillory::screen
