// quillory-registry [--registry DB] import FILE... | lookup NUMBER [--on YYYYMMDD]: keeps the
// registry of qualified-invoice issuers the app uses, from the command line.
#include "platform/errors.h"
#include "registry/registry_database.h"
#include "registry/registry_import.h"
#include "registry_json.h"
#include "registry_options.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdio>

namespace {

using namespace quillory;

void say(std::FILE* out, const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), out);
}

// Usage errors print the message and then the full usage text to stderr, and exit with 2.
int badUsage(const QString& message) {
    say(stderr, QStringLiteral("quillory-registry: ") + message);
    std::fputs(registrytool::kRegistryUsage, stderr);
    return 2;
}

// The app's registry: $XDG_DATA_HOME/quillory/registry.sqlite.
QString appRegistry() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/quillory/registry.sqlite");
}

// Imports the command's files into the registry at file. Progress goes to stderr and the summary
// to stdout. Returns 1 if the import throws or stdout cannot be flushed.
int runImport(const registrytool::ImportCommand& command, const QString& file) {
    registry::ImportMonitor monitor;
    int shownPercent = -1;
    monitor.onProgress = [&shownPercent](qint64 done, qint64 total) {
        // Percent is clamped to 100, and a total of 0 shows 0: done 5 of total 200 gives 2. A line
        // is printed only when the percent changes.
        const int percent = total > 0 ? int(std::min<qint64>(100, done * 100 / total)) : 0;
        if (percent != shownPercent) {
            shownPercent = percent;
            std::fprintf(stderr, "読み込み中 %d%%\n", percent);
        }
    };
    registry::ImportResult result;
    try {
        result = registry::importRegistry(command.files, file, monitor);
    } catch (const std::exception& error) {
        say(stderr, QStringLiteral("quillory-registry: 読み込めませんでした: ") +
                        platform::errorText(error));
        return 1;
    }
    say(stdout, registry::summaryText(result.summary));
    say(stdout, QStringLiteral("読んだ行: %1、形式の誤りで除いた行: %2")
                    .arg(result.rowsRead)
                    .arg(result.malformedCount));
    for (const registry::MalformedRow& row : result.malformed) {
        say(stdout, QStringLiteral("%1:%2: %3").arg(row.file).arg(row.line).arg(row.problem));
    }
    // malformed lists only some of the rows while malformedCount counts all of them. With 250
    // counted and 100 listed, the last line reports the other 150.
    if (result.malformedCount > qint64(result.malformed.size())) {
        say(stdout, QStringLiteral("ほか%1行")
                        .arg(result.malformedCount - qint64(result.malformed.size())));
    }
    for (const QString& skipped : result.skipped) {
        say(stdout, QStringLiteral("データより古い差分データなので使いませんでした: ") + skipped);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Exits with 0 when an issuer exists and is not deleted, 1 when it is missing or deleted, and 2
// when opening, checking or writing fails.
int runLookup(const registrytool::LookupCommand& command, const QString& file) {
    try {
        registry::RegistryDatabase db(file);
        const registry::RegistrationCheck check =
            db.check(command.number, command.on.value_or(QDate::currentDate()));
        const std::string line = registrytool::checkRecord(check).dump(
            -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        std::fputs((line + '\n').c_str(), stdout);
        const bool found = check.issuer && !check.issuer->deleted;
        return std::fflush(stdout) == 0 ? (found ? 0 : 1) : 2;
    } catch (const std::exception& error) {
        say(stderr, QStringLiteral("quillory-registry: ") + platform::errorText(error));
        return 2;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto parsed = registrytool::parseRegistryArguments(app.arguments().mid(1));
    if (std::holds_alternative<registrytool::HelpWanted>(parsed)) {
        std::fputs(registrytool::kRegistryUsage, stdout);
        return 0;
    }
    if (const auto* error = std::get_if<registrytool::UsageError>(&parsed)) {
        return badUsage(error->message);
    }
    const auto& options = std::get<registrytool::RegistryOptions>(parsed);
    // --registry replaces the app's own registry path for both commands.
    const QString file = options.registry.value_or(appRegistry());
    if (const auto* import = std::get_if<registrytool::ImportCommand>(&options.command)) {
        return runImport(*import, file);
    }
    return runLookup(std::get<registrytool::LookupCommand>(options.command), file);
}
