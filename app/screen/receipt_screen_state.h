#pragma once
// The receipt screen's state: the receipt being handled, its candidates and fields, the save
// folder, the vendor history, the version and the preview panel's placement. Every operation
// runs on the UI thread; the PDF read runs in one worker call.

#include "filing/file_system.h"
#include "platform/platform.h"
#include "preview/pdf_viewer_controller.h"
#include "preview/preview_panel_model.h"
#include "reading/receipt_reading.h"
#include "reading/vendor_history.h"
#include "text_field_controller.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <memory>
#include <optional>

namespace quillory::screen {

class ReceiptUi;

class ReceiptScreenState : public QObject, public preview::PreviewPanelModel {
    Q_OBJECT
public:
    // `ui` may be set later (setUi); the platform outlives the state.
    ReceiptScreenState(platform::Platform& platform, std::shared_ptr<filing::FileSystem> fileSystem,
                       QObject* parent = nullptr);
    ~ReceiptScreenState() override;

    void setUi(ReceiptUi* ui) { _ui = ui; }

    // Fields: the view and the tests read them; only the operations below change them.
    QString _extractedText;
    // The extracted-text area shows a failure (a refused path or a failed read), not text.
    bool _extractedTextIsError = false;
    QStringList _dateCandidates;
    QStringList _amountCandidates;
    QString _selectedDate;
    QString _selectedAmount;
    QString _selectedVendor;
    QString _memo;
    QString _appVersion;
    TextFieldController _vendorController;
    TextFieldController _dateController;
    TextFieldController _amountController;
    TextFieldController _memoController;
    reading::VendorHistoryMap _vendorHistory;
    bool _isLoading = false;
    QString _saveDirectory;
    QString _saveDirectoryBookmark;
    platform::Bookmarks& _secureBookmarks;
    QString _currentFilePath;
    bool _showPdfPreview = false;
    QPointF _previewOffset{24.0, 100.0};
    bool _previewPlaced = false;
    QSizeF _previewSize{300.0, 400.0};
    preview::PdfViewerController _pdfViewerController;
    bool _previewZoomed = false;

    // Starts a coroutine without waiting for it; what it throws is logged, never lost.
    void launch(QCoro::Task<void> task);

    // Start and end.
    void initState();
    void dispose();

    // Intake.
    QCoro::Task<void> _processPdfFile(QString path);
    QCoro::Task<void> _extractTextFromPdf();
    QCoro::Task<void> onFilesDropped(QStringList paths);
    void onDragEntered() const;
    void onDragExited() const;
    void _resetState();
    void _showError(const QString& message);

    // Derived values of the file name rule.
    QString _suggestedFileName() const;
    bool _isAmountZero() const;
    // Why the typed date, amount or vendor cannot go into the file name ("" when it can).
    QString dateProblem() const;
    QString amountProblem() const;
    QString vendorProblem() const;
    // A name can be built and every part of it can go into a file name.
    bool canConfirm() const;

    // Vendor history.
    QCoro::Task<void> _loadVendorHistory();
    void _addToHistory(const QString& vendor);
    QCoro::Task<void> _saveVendorHistory();
    QList<QPair<QString, qint64>> vendorCounts() const;

    // Version.
    QCoro::Task<void> _loadAppVersion();

    // Save folder, filing and opening folders.
    QCoro::Task<void> _loadSaveDirectory();
    QCoro::Task<void> _selectSaveDirectory(bool isFirstTime = false);
    QCoro::Task<std::optional<QString>> _resolveSaveDirectoryWithBookmark();
    QCoro::Task<void> _confirmRename();
    QCoro::Task<void> _openSaveDirectory(std::optional<QString> subPath = std::nullopt);

    // What the form's controls do.
    void selectDate(const QString& date);
    void selectAmount(const QString& amount);
    void onDateEdited(const QString& text, int cursor);
    void onDateFieldTapped();
    void onAmountEdited(const QString& text, int cursor);
    void onVendorEdited(const QString& text, int cursor);
    void onMemoEdited(const QString& text, int cursor);
    QCoro::Task<void> pickVendor();
    void togglePreview();
    void openSettings();

    // The preview panel's model.
    QString previewFilePath() const override { return _currentFilePath; }
    QString previewPassword() const override { return password_; }
    QPointF previewOffset() const override { return _previewOffset; }
    void setPreviewOffset(QPointF offset) override;
    bool previewPlaced() const override { return _previewPlaced; }
    void setPreviewPlaced(bool placed) override;
    QSizeF previewSize() const override { return _previewSize; }
    void setPreviewSize(QSizeF size) override;
    bool previewZoomed() const override { return _previewZoomed; }
    void setPreviewZoomed(bool zoomed) override;
    preview::PdfViewerController& pdfViewerController() override { return _pdfViewerController; }
    void closePreview() override;

Q_SIGNALS:
    // One update finished: the view re-reads every field it shows.
    void changed();

private:
    void applyReading(const reading::ReceiptReading& result);
    void clearReceiptFields();
    // What the user confirmed, taken at the press: later edits and receipts don't steer it.
    struct ConfirmedReceipt {
        QString source;
        QString fileName;
        QString date;
        QString vendor;
        quint64 intakeGeneration = 0;
    };
    QCoro::Task<void> fileReceipt(ConfirmedReceipt receipt, QString folder);
    void showSuccess(const QString& shownName, const QString& year, const QString& month);

    platform::Platform& _platform;
    // Shared with the filing steps in flight, which may outlive a wait.
    std::shared_ptr<filing::FileSystem> _fileSystem;
    ReceiptUi* _ui = nullptr;
    // Raised by every intake that passes the extension test; an older read that finishes
    // after a newer one started drops its result.
    quint64 _intakeGeneration = 0;
    // The password that opened the current receipt, kept in memory only while it is shown
    // (the preview opens the file again); never logged or stored.
    QString password_;
};

}  // namespace quillory::screen
