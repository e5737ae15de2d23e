#pragma once
// The registry of invoice issuers as the settings page shows it: what the registry holds, an
// import running on a worker with its progress, and what the last import said. Lives as long
// as the app, so that an import goes on while the page is closed; its end cancels an import.

#include "platform/file_dialogs.h"
#include "registry/registry_import.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

class QTimer;

namespace quillory::settings {

class RegistryImportState : public QObject {
    Q_OBJECT
public:
    // `dialogs` outlives the state; the registry is the file at `registryFile`.
    RegistryImportState(platform::FileDialogs& dialogs, QString registryFile,
                        QObject* parent = nullptr);
    ~RegistryImportState() override;

    // What the registry holds, as last read.
    struct NotRead {};
    struct NoData {};
    struct Unreadable {
        QString error;
    };
    using Holding = std::variant<NotRead, NoData, registry::RegistrySummary, Unreadable>;
    const Holding& holding() const { return holding_; }

    // An import running: its progress in percent.
    struct Importing {
        int percent = 0;
        bool cancelling = false;
    };
    const std::optional<Importing>& importing() const { return importing_; }

    // What the last import said ("" before any); `failed` when it did not import.
    const QString& message() const { return message_; }
    bool failed() const { return failed_; }

    // Reads the summary again.
    void refresh();
    // Asks for files and imports them, unless an import runs.
    void chooseAndImport();
    // Stops the running import; the registry stays as it was.
    void cancel();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> readSummary();
    QCoro::Task<void> runImport();
    void showProgress();

    platform::FileDialogs& dialogs_;
    QString registryFile_;
    Holding holding_ = NotRead{};
    std::optional<Importing> importing_;
    QString message_;
    bool failed_ = false;
    std::shared_ptr<registry::ImportMonitor> monitor_;
    QTimer* progressTimer_;
};

// The text shown for an import's outcome: the malformed rows and the differences left out.
QString importOutcomeText(const registry::ImportResult& result);

}  // namespace quillory::settings
