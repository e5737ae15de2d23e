#pragma once
// Taking receipts in: the queue of a batch, the receipt on screen (read on a worker, asked for
// its password when protected, recognised by OCR when it holds no text), the text panel that
// shows how far that got, and the generation that lets a newer receipt supersede an older
// read. The draft and the preview follow the receipt on screen. Runs on the UI thread.

#include "filing/file_system.h"
#include "platform/platform.h"
#include "reading/receipt_reading.h"
#include "receipt_on_screen.h"
#include "receipt_queue.h"
#include "split_receipts.h"
#include "text_panel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

namespace quillory::screen {

class PreviewPlacement;
class ReceiptDraft;
class ReceiptUi;
class ScanRecognition;

class IntakeFlow : public QObject {
    Q_OBJECT
public:
    // Everything passed outlives the flow.
    IntakeFlow(ReceiptUi& ui, platform::Platform& platform,
               std::shared_ptr<filing::FileSystem> fileSystem, ReceiptDraft& draft,
               PreviewPlacement& preview, QObject* parent = nullptr);
    ~IntakeFlow() override;

    const TextPanel& textPanel() const { return textPanel_; }
    bool isLoading() const { return std::holds_alternative<text_panel::Loading>(textPanel_); }
    // The receipt on screen, read or not (being read, or failed); none once filed or skipped.
    const std::optional<ReceiptOnScreen>& onScreen() const { return onScreen_; }
    // The PDF on screen, read or not; "" once filed or skipped.
    QString pdfOnScreen() const { return onScreen_ ? onScreen_->path : QString(); }
    // The PDF being handled; "" while there is none to file.
    QString currentFilePath() const {
        return onScreen_ && onScreen_->fileable() ? onScreen_->path : QString();
    }
    // The receipts waiting after the one on screen.
    const QStringList& waiting() const { return queue_.waiting(); }
    // Raised by every intake that passes the extension test.
    quint64 generation() const { return generation_; }

    // Reads `path`; `queued`: it comes from a batch and waits again when it is superseded.
    QCoro::Task<void> takeIn(QString path, bool queued = false);
    // Several files at once (a drop, a multi-selection, a folder): the PDFs among them are
    // queued and the first is read; the others are reported once.
    QCoro::Task<void> takeInAll(QStringList paths);
    // The file dialog, then the files chosen; the folder dialog, then the PDFs in it.
    QCoro::Task<void> pickAndTakeIn();
    QCoro::Task<void> pickFolderAndTakeIn();

    // Leaves the receipt on screen where it is and reads the next waiting one.
    void skip();
    void removeFromQueue(const QString& path);
    // A filed receipt leaves the screen, unless another one was taken in meanwhile.
    void release(const QString& filedSource);
    // Reads the next waiting receipt, or returns to waiting when none is left.
    void advance();
    // Back to waiting for a receipt.
    void reset();
    // Stops the recognition in progress, if any (a newer receipt, or the app is closing).
    void cancelRecognition();

    // The PDFs split into one receipt per page, and their originals until every page is done.
    SplitReceipts& splits() { return splits_; }
    const SplitReceipts& splits() const { return splits_; }
    // Pages of a PDF as receipts of their own (intake_split.cpp): the PDF on screen split and
    // its pages queued first; a page filed or skipped (the original put away after its last);
    // the original put back by an undo.
    QCoro::Task<void> splitOnScreen();
    QCoro::Task<void> settleSplitPart(QString part);
    QCoro::Task<void> putBackSplitOriginal();

Q_SIGNALS:
    void changed();

private:
    // Today, and whether and from what the vendor is guessed, for the next read.
    QCoro::Task<reading::ReadingOptions> readingOptions();
    void applyReading(const reading::ReceiptReading& result, const QString& password);
    // OCR of a PDF without text (intake_recognition.cpp): the reading of the recognised text,
    // or `noText` when the switch is off, nothing was found, or it was cancelled or failed.
    QCoro::Task<reading::ReceiptReading> recogniseScan(reading::ReceiptReading noText, QString path,
                                                       QString password,
                                                       reading::ReadingOptions options,
                                                       quint64 generation);
    void showRecognitionProgress(quint64 generation, int pagesDone, int pageCount);
    // Remembers the page count that offers the split.
    QCoro::Task<void> notePageCount(QString path, QString password);

    ReceiptUi& ui_;
    platform::Platform& platform_;
    ReceiptDraft& draft_;
    PreviewPlacement& preview_;
    ReceiptQueue queue_;
    SplitReceipts splits_;
    TextPanel textPanel_;
    // A failed read stays here until it is skipped.
    std::optional<ReceiptOnScreen> onScreen_;
    // An older read that finishes after a newer one started drops its result.
    quint64 generation_ = 0;
    // Made on the first scan; destroyed first, so its workers end before the flow does.
    std::unique_ptr<ScanRecognition> scans_;
};

}  // namespace quillory::screen
