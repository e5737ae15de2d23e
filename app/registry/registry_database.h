#pragma once
// Reading the registry of qualified-invoice issuers: a SQLite file through Qt SQL. One object
// is one connection and belongs to the thread that made it; other threads make their own. An
// import replaces the file by renaming a new one over it: the object notices and reopens.

#include "issuer.h"
#include "registration_status.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace quillory::platform {
class StandardFolders;
}

namespace quillory::registry {

// What the registry holds as a whole.
struct RegistrySummary {
    // The full data's date, or the date of the latest difference applied since.
    QDate dataDate;
    // Issuers in the data, deleted ones left out.
    qint64 issuerCount = 0;
};

// The registry's number, status and record, if any, for one number on one day.
struct RegistrationCheck {
    QString number;
    RegistrationStatus status = RegistrationStatus::NotInData;
    std::optional<Issuer> issuer;
};

// Where the app keeps the registry: "quillory/registry.sqlite" in the user's data folder.
QString registryFilePath(const platform::StandardFolders& folders);

class RegistryDatabase {
public:
    // Opens the registry at `file` on the calling thread. Throws platform::Error when there is
    // no registry there (nothing imported yet) or it cannot be read.
    explicit RegistryDatabase(const QString& file);
    ~RegistryDatabase();
    RegistryDatabase(const RegistryDatabase&) = delete;
    RegistryDatabase& operator=(const RegistryDatabase&) = delete;

    const QString& filePath() const { return file_; }
    RegistrySummary summary();
    // The record kept for `number` ("T" and 13 digits), deleted ones included.
    std::optional<Issuer> find(const QString& number);
    RegistrationCheck check(const QString& number, QDate day);
    std::vector<RegistrationCheck> check(const QStringList& numbers, QDate day);

private:
    void open();
    void close();
    void reopenIfReplaced();

    QString file_;
    QString connection_;
    quint64 fileId_ = 0;
    // Prepared once per connection: most of a lookup's time is otherwise preparing it.
    std::unique_ptr<QSqlQuery> find_;
};

}  // namespace quillory::registry
