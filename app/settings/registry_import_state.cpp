/*
 * Holds the registry's state for the settings page and runs the two coroutines that change it.
 * readSummary fills holding_. runImport asks for files, gives them to the worker with a shared
 * ImportMonitor, records the outcome and then reads the summary again. importing_ marks an import
 * from the click until its end. While the worker runs, a timer copies the monitor's counters into
 * importing_->percent, and cancel() or the destructor set the monitor's flag. Each change of state
 * emits changed() so the view can redraw.
 */
#include "registry_import_state.h"

#include "platform/errors.h"
#include "platform/log_failures.h"
#include "registry/registry_worker.h"

#include <QPointer>
#include <QTimer>

namespace quillory::settings {

namespace {

// The progress bar follows the worker this often: often enough to look live, rarely enough
// to cost nothing.
constexpr int kProgressMs = 100;

}  // namespace

RegistryImportState::RegistryImportState(platform::FileDialogs& dialogs, QString registryFile,
                                         QObject* parent)
    : QObject(parent),
      dialogs_(dialogs),
      registryFile_(std::move(registryFile)),
      progressTimer_(new QTimer(this)) {
    // The interval is set once here; runImport starts the timer only after files are chosen and
    // stops it when the worker returns.
    progressTimer_->setInterval(kProgressMs);
    connect(progressTimer_, &QTimer::timeout, this, &RegistryImportState::showProgress);
}

RegistryImportState::~RegistryImportState() {
    // The worker stops at its next check; the registry stays as it was.
    if (monitor_) {
        // The monitor is shared with the worker through a shared_ptr, so the worker still sees
        // this flag after the state is gone.
        monitor_->cancel = true;
    }
}

void RegistryImportState::refresh() {
    // The task is not awaited; logFailures receives it along with a prefix for its log lines.
    platform::logFailures(readSummary(), QStringLiteral("公表データ: "));
}

void RegistryImportState::chooseAndImport() {
    // importing_ is set from the first click, so this also ignores clicks while the file dialog is
    // still open.
    if (importing_) {
        return;
    }
    platform::logFailures(runImport(), QStringLiteral("公表データ: "));
}

void RegistryImportState::cancel() {
    // monitor_ exists only once files are chosen, so a cancel while the dialog is open does
    // nothing.
    if (importing_ && monitor_) {
        monitor_->cancel = true;
        // importing_ stays set until the worker returns; cancelling only lets the view disable its
        // cancel button meanwhile.
        importing_->cancelling = true;
        Q_EMIT changed();
    }
}

void RegistryImportState::showProgress() {
    if (!importing_ || !monitor_) {
        return;
    }
    const qint64 total = monitor_->total.load();
    // Integer percent, capped at 100 and 0 while the total is unknown: for example, done 150 of
    // total 400 gives 15000 / 400 = 37.
    const int percent =
        total > 0 ? int(std::min<qint64>(100, monitor_->done.load() * 100 / total)) : 0;
    // The timer ticks every 100 ms, but the view is told only when the whole percent moves.
    if (percent != importing_->percent) {
        importing_->percent = percent;
        Q_EMIT changed();
    }
}

QCoro::Task<void> RegistryImportState::readSummary() {
    // self becomes null if the state is deleted during the await; after that no member may be
    // touched.
    QPointer<RegistryImportState> self(this);
    // The result is built locally and is stored in holding_ only if the state still exists.
    Holding read;
    try {
        const std::optional<registry::RegistrySummary> summary =
            co_await registry::summaryOnWorker(registryFile_);
        if (summary) {
            read = *summary;
        } else {
            read = NoData{};
        }
    } catch (const std::exception& error) {
        read = Unreadable{platform::errorText(error)};
    }
    if (!self) {
        co_return;  // the app is closing
    }
    holding_ = read;
    Q_EMIT changed();
}

QCoro::Task<void> RegistryImportState::runImport() {
    QPointer<RegistryImportState> self(this);
    // Marked at once: a second click while the dialog is open must not open another.
    importing_ = Importing{};
    Q_EMIT changed();
    QStringList files;
    // Named values: g++ 12 mishandles temporaries in a co_await expression.
    const QString title = QStringLiteral("公表データを読み込む");
    const QStringList extensions{QStringLiteral("zip"), QStringLiteral("csv")};
    try {
        files = co_await dialogs_.openFiles(title, extensions);
    } catch (const std::exception& error) {
        if (self) {
            // Clearing the mark enables the import button again; the failure shows as the last
            // message.
            importing_.reset();
            message_ = QStringLiteral("ファイルを選べません: ") + platform::errorText(error);
            failed_ = true;
            Q_EMIT changed();
        }
        co_return;
    }
    if (!self) {
        co_return;  // the app closed while the dialog was open
    }
    // No files means the dialog was dismissed: the mark is cleared and the previous message stays.
    if (files.isEmpty()) {
        importing_.reset();
        Q_EMIT changed();
        co_return;
    }
    // Each import gets a new monitor. The local copy is what the worker receives, so it stays
    // alive even after monitor_ is reset.
    auto monitor = std::make_shared<registry::ImportMonitor>();
    monitor_ = monitor;
    progressTimer_->start();
    QString message;
    bool failed = false;
    try {
        const registry::ImportResult result =
            co_await registry::importOnWorker(files, registryFile_, monitor);
        message = importOutcomeText(result);
    } catch (const registry::ImportCancelled&) {
        message = QStringLiteral("読み込みを取り消しました。前のデータのままです。");
        failed = true;
    } catch (const std::exception& error) {
        message = QStringLiteral("読み込めませんでした: ") + platform::errorText(error) +
                  QStringLiteral("（前のデータのままです）");
        failed = true;
    }
    if (!self) {
        co_return;  // the app closed; what was imported stays imported
    }
    progressTimer_->stop();
    monitor_.reset();
    importing_.reset();
    message_ = message;
    failed_ = failed;
    Q_EMIT changed();
    // The summary is read again after any outcome, including a failure or cancel, so holding_
    // matches what the registry now holds.
    co_await readSummary();
}

QString importOutcomeText(const registry::ImportResult& result) {
    QString text = QStringLiteral("読み込みました。");
    if (result.malformedCount > 0) {
        const registry::MalformedRow& first = result.malformed.front();
        text +=
            QStringLiteral("形式の誤りで読めなかった行が%1行ありました（最初は%2の%3行目: %4）。")
                .arg(result.malformedCount)
                .arg(first.file)
                .arg(first.line)
                .arg(first.problem);
    }
    // The names of the skipped difference files are listed, joined by "、".
    if (!result.skipped.isEmpty()) {
        text += QStringLiteral("データより古い差分データは使いませんでした: ") +
                result.skipped.join(QStringLiteral("、"));
    }
    return text;
}

}  // namespace quillory::settings
