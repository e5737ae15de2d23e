// Taking a receipt in: the extension test on the UI thread, the read and the analysis in one
// worker call (again with a password for a protected PDF), and one update with the result.
#include "intake_flow.h"
#include "platform/app_switches.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/log_failures.h"
#include "preview_placement.h"
#include "receipt_draft.h"
#include "receipt_messages.h"
#include "receipt_ui.h"
#include "scan_recognition.h"
#include "vendors/learned_vendors_store.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

namespace quillory::screen {

namespace {

// The PDFs directly in `folder`, by name.
QStringList pdfsInFolder(const QString& folder) {
    QStringList paths;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (reading::hasPdfExtension(name)) {
            paths.append(dir.filePath(name));
        }
    }
    return paths;
}

}  // namespace

IntakeFlow::IntakeFlow(ReceiptUi& ui, platform::Platform& platform,
                       std::shared_ptr<filing::FileSystem> fileSystem, ReceiptDraft& draft,
                       PreviewPlacement& preview, QObject* parent)
    : QObject(parent),
      ui_(ui),
      platform_(platform),
      draft_(draft),
      preview_(preview),
      splits_(std::move(fileSystem), *platform.clock) {}

IntakeFlow::~IntakeFlow() = default;

QCoro::Task<void> IntakeFlow::takeInAll(QStringList paths) {
    QStringList pdfs;
    qsizetype others = 0;
    for (const QString& path : paths) {
        if (!reading::hasPdfExtension(path)) {
            ++others;
        } else if (!pdfs.contains(path)) {
            pdfs.append(path);
        }
    }
    if (pdfs.isEmpty()) {
        // One file that is no PDF says so where the text would be, as always.
        if (paths.size() == 1) {
            co_await takeIn(paths.first());
        } else {
            showPlain(ui_,
                      QStringLiteral("PDFではないファイル %1 件をスキップしました").arg(others),
                      std::chrono::seconds(4));
        }
        co_return;
    }
    // A batch receipt that is superseded before it is filed waits again, after the newcomers.
    if (onScreen_ && onScreen_->queued && !pdfs.contains(onScreen_->path)) {
        queue_.putFirst({onScreen_->path});
    }
    queue_.putFirst(pdfs.mid(1));
    queue_.remove(pdfs.first());
    // The intake hides the bar showing at its start; the report comes after that.
    QCoro::Task<void> firstRead = takeIn(pdfs.first(), !queue_.isEmpty());
    if (others > 0) {
        showPlain(ui_, QStringLiteral("PDFではないファイル %1 件をスキップしました").arg(others),
                  std::chrono::seconds(4));
    }
    co_await std::move(firstRead);
}

void IntakeFlow::reset() {
    textPanel_ = text_panel::Prompt{};
    draft_.clear();
    onScreen_.reset();
    preview_.setDocument(QString(), QString());
    Q_EMIT changed();
}

void IntakeFlow::release(const QString& filedSource) {
    if (currentFilePath() != filedSource) {
        return;
    }
    onScreen_.reset();
    preview_.setDocument(QString(), QString());
    preview_.setWanted(false);
    Q_EMIT changed();
}

void IntakeFlow::skip() {
    if (!onScreen_ && queue_.isEmpty()) {
        return;
    }
    platform::logLine(QStringLiteral("スキップ: ") + pdfOnScreen());
    platform::logFailures(settleSplitPart(pdfOnScreen()));
    onScreen_.reset();
    // The skipped receipt's read or recognition has nowhere to go: it is dropped and stopped.
    ++generation_;
    cancelRecognition();
    advance();
}

void IntakeFlow::advance() {
    if (const std::optional<QString> next = queue_.takeNext()) {
        platform::logFailures(takeIn(*next, true));
    } else {
        reset();
    }
}

void IntakeFlow::removeFromQueue(const QString& path) {
    if (queue_.remove(path)) {
        platform::logFailures(settleSplitPart(path));
        Q_EMIT changed();
    }
}

QCoro::Task<void> IntakeFlow::pickFolderAndTakeIn() {
    QPointer<IntakeFlow> self(this);
    std::optional<QString> folder;
    try {
        folder = co_await platform_.fileDialogs->chooseFolder();
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("フォルダ選択エラー: ") + platform::errorText(error));
        co_return;
    }
    if (!self || !folder) {
        co_return;
    }
    // The folder is listed on a worker: it may be on a slow disk or a network.
    const QStringList pdfs = co_await QtConcurrent::run(&pdfsInFolder, *folder);
    if (!self) {
        co_return;
    }
    if (pdfs.isEmpty()) {
        showPlain(ui_, QStringLiteral("このフォルダにPDFはありません"), std::chrono::seconds(4));
        co_return;
    }
    co_await takeInAll(pdfs);
}

QCoro::Task<void> IntakeFlow::takeIn(QString path, bool queued) {
    ui_.hideMessage();
    if (!reading::hasPdfExtension(path)) {
        textPanel_ = text_panel::Failed{reading::notPdfMessage(path)};
        Q_EMIT changed();
        co_return;
    }

    const quint64 generation = ++generation_;
    cancelRecognition();
    onScreen_ = ReceiptOnScreen{path, queued, false, {}, {}};
    preview_.setDocument(path, QString());
    textPanel_ = text_panel::Loading{QStringLiteral("読み込み中...")};
    draft_.clear();
    Q_EMIT changed();

    // The flow lives as long as the screen; it can only go when the app closes mid-read.
    QPointer<IntakeFlow> self(this);
    // No password on the first read, but the one of the PDF a page was split from. Built
    // before the await, like the texts further down.
    const QString firstPassword = splits_.passwordFor(path);
    const reading::ReadingOptions options = co_await readingOptions();
    if (!self || generation != generation_) {
        co_return;
    }
    reading::ReceiptReading result =
        co_await QtConcurrent::run(&reading::readReceiptFile, path, firstPassword, options);
    // A protected PDF: ask for its password until it opens or the user gives up, who then
    // sees why it could not be read.
    QString password = firstPassword;
    bool wrongBefore = false;
    while (self && generation == generation_ && result.passwordRequired) {
        const QString fileName = path.mid(path.lastIndexOf(u'/') + 1);
        const std::optional<QString> given = co_await ui_.askPassword(fileName, wrongBefore);
        if (!self || generation != generation_ || !given) {
            break;
        }
        result = co_await QtConcurrent::run(&reading::readReceiptFile, path, *given, options);
        password = *given;
        wrongBefore = true;
    }
    if (!self || generation != generation_) {
        // A newer receipt arrived while this one was read: the screen shows that one.
        co_return;
    }
    if (result.state == reading::ReadState::NoText) {
        result = co_await recogniseScan(std::move(result), path, password, options, generation);
        if (!self || generation != generation_) {
            co_return;
        }
    }
    if (result.state != reading::ReadState::Failed) {
        // Whether splitting into pages is offered is known when the form shows.
        co_await notePageCount(path, password);
        if (!self || generation != generation_) {
            co_return;
        }
    }
    applyReading(result, result.passwordRequired ? QString() : password);
}

QCoro::Task<reading::ReadingOptions> IntakeFlow::readingOptions() {
    // Only services from here on: they outlive the flow.
    platform::Preferences& preferences = *platform_.preferences;
    const platform::LocalDateTime now = platform_.clock->now();
    reading::ReadingOptions options;
    options.today = QDate(now.year, now.month, now.day);
    options.inferVendor =
        co_await platform::isSwitchedOn(preferences, platform::inferVendorSwitch());
    if (options.inferVendor) {
        options.learned = co_await vendors::loadLearnedVendors(preferences);
    }
    co_return options;
}

void IntakeFlow::applyReading(const reading::ReceiptReading& result, const QString& password) {
    if (result.state == reading::ReadState::Failed) {
        textPanel_ = text_panel::Failed{result.shownText};
    } else {
        textPanel_ =
            text_panel::Read{result.shownText, result.state == reading::ReadState::Read &&
                                                   result.source == reading::TextSource::Ocr};
    }
    if (onScreen_) {
        // Nothing was read that could be filed: no form and no preview for this file.
        onScreen_->failed = result.state == reading::ReadState::Failed;
        onScreen_->password = onScreen_->failed ? QString() : password;
        onScreen_->registrationNumbers =
            result.state == reading::ReadState::Read ? result.registrationNumbers : QStringList();
    }
    preview_.setDocument(currentFilePath(), onScreen_ ? onScreen_->password : QString());
    // The page is what the user reads the values off, above all when it holds no text.
    preview_.setWanted(result.state == reading::ReadState::Read ||
                       result.state == reading::ReadState::NoText);
    if (result.state == reading::ReadState::Read) {
        draft_.propose(result);
    }
    Q_EMIT changed();
}

QCoro::Task<void> IntakeFlow::pickAndTakeIn() {
    QPointer<IntakeFlow> self(this);
    QStringList chosen;
    // Built before the await: g++ 12 cannot keep QStringLiteral temporaries across it.
    const QStringList extensions(QString::fromLatin1("pdf"));
    const QString title = QString::fromUtf8("PDFを選択して読み込む");
    try {
        chosen = co_await platform_.fileDialogs->openFiles(title, extensions);
    } catch (const std::exception& error) {
        platform::logLine(QStringLiteral("ファイル選択エラー: ") + platform::errorText(error));
        co_return;
    }
    if (!self || chosen.isEmpty()) {
        co_return;
    }
    co_await takeInAll(chosen);
}

}  // namespace quillory::screen
