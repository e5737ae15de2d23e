// quillory-find SAVE_FOLDER [conditions] [--csv FILE | --duplicates]: brings the index of the
// save folder up to date (the same index the app keeps) and prints the filed PDFs that meet
// the conditions, one JSON line each, or writes their index book, or prints the groups of
// identical files among them. With --verify [--rehash]: checks the folder against its journal
// and prints each finding as a JSON line.
#include "archive/duplicates.h"
#include "archive/index_book.h"
#include "archive/index_database.h"
#include "archive/index_sync.h"
#include "filing/posix_file_system.h"
#include "find_options.h"
#include "find_records.h"
#include "journal/journal_verify.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

namespace {

using namespace quillory;

int fail(const QString& message) {
    std::fprintf(stderr, "quillory-find: %s\n", message.toLocal8Bit().constData());
    return 1;
}

bool printLine(const std::string& line) {
    return std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
           std::fputc('\n', stdout) != EOF;
}

// The index folder the app uses: $XDG_DATA_HOME/quillory.
QString indexFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/quillory");
}

int run(const find::FindOptions& options) {
    archive::IndexDatabase db(indexFolder(), options.saveFolder);
    archive::syncListing(db);
    const archive::HashingCancel never{false};
    archive::hashPending(db, never);
    const std::vector<archive::IndexEntry> entries = db.search(options.conditions);
    const QDir given(options.saveFolder);
    const auto shownPath = [&given](const QString& relative) {
        return QDir::cleanPath(given.filePath(relative));
    };

    if (options.csvFile) {
        archive::writeFileAtomically(*options.csvFile, archive::indexBookCsv(entries));
        return 0;
    }
    bool written = true;
    if (options.duplicates) {
        for (const archive::DuplicateGroup& group : archive::duplicateGroups(entries)) {
            QStringList paths;
            for (const QString& path : group.paths) {
                paths << shownPath(path);
            }
            written = written && printLine(find::groupRecord(group, paths));
        }
    } else {
        for (const archive::IndexEntry& entry : entries) {
            written = written && printLine(find::entryRecord(shownPath(entry.path), entry));
        }
    }
    if (!written || std::fflush(stdout) != 0) {
        return fail(QStringLiteral("cannot write the output"));
    }
    return 0;
}

// The check against the journal: 0 when all agree, 1 with a JSON line per finding.
int runVerify(const find::FindOptions& options) {
    filing::PosixFileSystem fs;
    const QString folder = QDir::cleanPath(QFileInfo(options.saveFolder).absoluteFilePath());
    const std::vector<journal::Finding> findings =
        journal::verify(folder, fs, journal::VerifyOptions{options.rehash, {}});
    bool written = true;
    for (const journal::Finding& finding : findings) {
        written = written && printLine(journal::findingJson(finding).toStdString());
    }
    if (!written || std::fflush(stdout) != 0) {
        return fail(QStringLiteral("cannot write the output"));
    }
    return findings.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto parsed = find::parseFindArguments(app.arguments().mid(1));
    if (std::holds_alternative<find::HelpWanted>(parsed)) {
        std::fputs(find::kFindUsage, stdout);
        return 0;
    }
    if (const auto* error = std::get_if<find::UsageError>(&parsed)) {
        std::fprintf(stderr, "quillory-find: %s\n%s", error->message.toLocal8Bit().constData(),
                     find::kFindUsage);
        return 2;
    }
    const find::FindOptions& options = std::get<find::FindOptions>(parsed);
    // Refused before the index is opened: an index of a folder that is not there would be
    // left behind, empty.
    if (!QFileInfo(options.saveFolder).isDir()) {
        std::fprintf(stderr, "quillory-find: no such folder: %s\n",
                     options.saveFolder.toLocal8Bit().constData());
        return 2;
    }
    try {
        return options.verify ? runVerify(options) : run(options);
    } catch (const std::exception& error) {
        return fail(platform::errorText(error));
    }
}
