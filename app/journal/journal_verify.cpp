/*
 * Compares a save folder's files with the state its journal records. verify reads the chain and
 * turns its problems into findings, rebuilds the filed state with filedState and lists receipt
 * files with receiptFiles. It then hashes each file, reusing the hash cached in journal-seen.json
 * when size and mtime are unchanged, and rewrites the cache. Differences are classified as
 * changed, renamed, removed or added and sorted with chain findings first. findingKindName and
 * findingJson render findings for output.
 */
#include "journal_verify.h"

#include "archive/file_hash.h"
#include "journal_chain.h"
#include "platform/errors.h"

#include <QHash>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

namespace quillory::journal {

using nlohmann::ordered_json;

namespace {

// What the last check saw of a file: its size, mtime and hash.
struct Seen {
    filing::FileStamp stamp;
    QString sha256;
};

QString seenPath(const QString& saveFolder) {
    return saveFolder + QStringLiteral("/.quillory/journal-seen.json");
}

// A missing, unparsable, non-object or throwing cache yields an empty map, and an entry not shaped
// [integer, integer, string] is dropped on its own; either way those files are simply hashed
// again.
QHash<QString, Seen> readSeen(const QString& saveFolder, const filing::FileSystem& fs) {
    QHash<QString, Seen> seen;
    const QString path = seenPath(saveFolder);
    try {
        if (fs.entryKind(path) != filing::EntryKind::File) {
            return seen;
        }
        const QByteArray bytes = fs.readFile(path);
        // With allow_exceptions false, bad JSON gives a discarded value, which fails is_object
        // below rather than throwing.
        const ordered_json object = ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (!object.is_object()) {
            return seen;  // a damaged cache only costs a re-hash
        }
        for (const auto& [name, value] : object.items()) {
            if (value.is_array() && value.size() == 3 && value[0].is_number_integer() &&
                value[1].is_number_integer() && value[2].is_string()) {
                seen.insert(QString::fromStdString(name),
                            {{value[0].get<qint64>(), value[1].get<qint64>()},
                             QString::fromStdString(value[2].get<std::string>())});
            }
        }
    } catch (const std::exception&) {
        seen.clear();
    }
    return seen;
}

// Keys are sorted so the same content always dumps to the same bytes. The map holds only files
// hashed in this run, so files gone or unreadable drop out of the cache.
void writeSeen(const QString& saveFolder, filing::FileSystem& fs,
               const QHash<QString, Seen>& seen) {
    ordered_json object = ordered_json::object();
    QStringList paths = seen.keys();
    paths.sort();
    for (const QString& path : paths) {
        const Seen& each = seen[path];
        object[path.toStdString()] = ordered_json::array(
            {each.stamp.size, each.stamp.modifiedNs, each.sha256.toStdString()});
    }
    try {
        // Nothing is written when .quillory is missing, so a check never creates that folder.
        if (fs.folderExists(saveFolder + QStringLiteral("/.quillory"))) {
            fs.writeFileAtomically(seenPath(saveFolder), QByteArray::fromStdString(object.dump()));
        }
    } catch (const std::exception&) {
        // Only a cache: the next check hashes again.
    }
}

// Formats as "date amount円 vendor" for the user-facing sentences.
QString describe(const ReceiptValues& values) {
    return QStringLiteral("%1 %2円 %3").arg(values.date).arg(values.amount).arg(values.vendor);
}

}  // namespace

QString findingKindName(Finding::Kind kind) {
    switch (kind) {
        case Finding::Kind::NoJournal:
            return QStringLiteral("no-journal");
        case Finding::Kind::Chain:
            return QStringLiteral("chain");
        case Finding::Kind::Added:
            return QStringLiteral("added");
        case Finding::Kind::Changed:
            return QStringLiteral("changed");
        case Finding::Kind::Renamed:
            return QStringLiteral("renamed");
        case Finding::Kind::Removed:
            return QStringLiteral("removed");
        case Finding::Kind::Unreadable:
            return QStringLiteral("unreadable");
    }
    return {};
}

// Keys come out in the order kind, path, line, sha256, what, known. The replace handler
// substitutes invalid UTF-8 instead of throwing, and -1 gives one compact line.
QByteArray findingJson(const Finding& finding) {
    ordered_json line{{"kind", findingKindName(finding.kind).toStdString()},
                      {"path", finding.path.toStdString()}};
    if (finding.problem) {
        line["line"] = finding.problem->line;
    }
    if (!finding.sha256.isEmpty()) {
        line["sha256"] = finding.sha256.toStdString();
    }
    line["what"] = finding.what.toStdString();
    if (finding.known) {
        const QByteArray known = receiptValuesJson(*finding.known);
        line["known"] = ordered_json::parse(known.begin(), known.end());
    }
    return QByteArray::fromStdString(
        line.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

// Replays events in order: a `before` path leaves the state and an `after` path enters it unless
// the event is Undone. Found x then an event with before x and after y gives {y}; an Undone with
// before y then empties it.
std::map<QString, ReceiptValues> filedState(const std::vector<JournalEntry>& entries) {
    std::map<QString, ReceiptValues> state;
    for (const JournalEntry& entry : entries) {
        const Event& event = entry.event;
        if (event.before) {
            state.erase(event.before->path);
        }
        if (event.after && event.kind != EventKind::Undone) {
            state[event.after->path] = *event.after;
        }
    }
    return state;
}

QStringList receiptFiles(const QString& saveFolder, const filing::FileSystem& fs) {
    // Years must be exactly four digits and months 01–12, so "2024/1" and "2024/13" are skipped.
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    static const QRegularExpression month(QStringLiteral("^(0[1-9]|1[0-2])$"));
    QStringList files;
    const auto addFiles = [&](const QString& relativeFolder) {
        const QString folder = saveFolder + u'/' + relativeFolder;
        for (const QString& name : fs.folderEntries(folder)) {
            // Hidden names are the filing's own temporary copies, never receipts.
            if (!name.startsWith(u'.') &&
                fs.entryKind(folder + u'/' + name) == filing::EntryKind::File) {
                files.append(relativeFolder + u'/' + name);
            }
        }
    };
    for (const QString& y : fs.folderEntries(saveFolder)) {
        if (!year.match(y).hasMatch() ||
            fs.entryKind(saveFolder + u'/' + y) != filing::EntryKind::Folder) {
            continue;
        }
        for (const QString& m : fs.folderEntries(saveFolder + u'/' + y)) {
            if (month.match(m).hasMatch() &&
                fs.entryKind(saveFolder + u'/' + y + u'/' + m) == filing::EntryKind::Folder) {
                addFiles(y + u'/' + m);
            }
        }
    }
    if (fs.entryKind(withdrawnFolder(saveFolder)) == filing::EntryKind::Folder) {
        addFiles(withdrawnFolderRelative());
    }
    // Sorted so that findings and progress follow a stable order.
    files.sort();
    return files;
}

std::vector<Finding> verify(const QString& saveFolder, filing::FileSystem& fs,
                            const VerifyOptions& options) {
    if (!fs.folderExists(saveFolder)) {
        throw platform::Error(QStringLiteral("保存先フォルダが見つかりません: ") + saveFolder);
    }
    std::vector<Finding> findings;
    // The no-op deleter lets the Journal borrow the caller's FileSystem without deleting it; this
    // is sound only because the Journal dies within this call.
    const Journal journal(saveFolder, std::shared_ptr<filing::FileSystem>(&fs, [](auto*) {}));
    const ReadResult read = journal.read();
    // Without a journal the files are not examined at all: the single NoJournal finding is the
    // whole result.
    if (!read.exists) {
        findings.push_back(
            {Finding::Kind::NoJournal,
             {},
             {},
             std::nullopt,
             std::nullopt,
             QStringLiteral("記録ファイルがありません: ") + journalPath(saveFolder)});
        return findings;
    }
    for (const JournalProblem& problem : read.problems) {
        findings.push_back({Finding::Kind::Chain,
                            QStringLiteral(".quillory/journal.jsonl"),
                            {},
                            std::nullopt,
                            problem,
                            problem.what});
    }
    const std::map<QString, ReceiptValues> state = filedState(read.entries);
    const QStringList files = receiptFiles(saveFolder, fs);

    QHash<QString, Seen> seen = readSeen(saveFolder, fs);
    QHash<QString, Seen> seenNow;
    QHash<QString, QString> hashes;  // path → SHA-256 now
    int done = 0;
    for (const QString& path : files) {
        const QString absolute = saveFolder + u'/' + path;
        try {
            const filing::FileStamp stamp = fs.fileStamp(absolute);
            const auto before = seen.constFind(path);
            QString hash;
            // The cached hash is reused only when size and mtime both equal the last check;
            // `rehash` forces hashing every file.
            if (!options.rehash && before != seen.constEnd() && before->stamp == stamp) {
                hash = before->sha256;
            } else {
                // A file that cannot be hashed is recorded with an empty hash rather than as
                // Unreadable.
                hash = archive::sha256OfFile(absolute).value_or(QString());
            }
            hashes.insert(path, hash);
            seenNow.insert(path, {stamp, hash});
        } catch (const std::exception& error) {
            // After a throw the file is in neither `hashes` nor `seenNow`, so the comparisons
            // below skip it.
            findings.push_back({Finding::Kind::Unreadable,
                                path,
                                {},
                                std::nullopt,
                                std::nullopt,
                                platform::errorText(error)});
        }
        // Progress fires every 64 files and on the last, counting unreadable files too.
        if (options.progress && (++done % 64 == 0 || done == files.size())) {
            options.progress(done, int(files.size()));
        }
    }
    writeSeen(saveFolder, fs, seenNow);

    // Known files gone, and files the journal does not know: a pair with one hash is a rename.
    std::vector<const ReceiptValues*> gone;
    for (const auto& [path, values] : state) {
        const auto now = hashes.constFind(path);
        if (now == hashes.constEnd()) {
            // A filed path that is listed but failed to read is neither gone nor changed, since it
            // was already reported Unreadable.
            if (!files.contains(path)) {
                gone.push_back(&values);
            }
        } else if (!values.sha256.isEmpty() && *now != values.sha256) {
            findings.push_back(
                {Finding::Kind::Changed, path, *now, values, std::nullopt,
                 QStringLiteral("内容が変わっています (記録: %1)").arg(describe(values))});
        }
    }
    QMultiHash<QString, QString> unknownByHash;
    QStringList unknown;
    for (const QString& path : files) {
        // Unknown files must have been read, so a file that failed to read is never reported as
        // Added.
        if (state.find(path) == state.end() && hashes.contains(path)) {
            unknown.append(path);
            unknownByHash.insert(hashes.value(path), path);
        }
    }
    for (const ReceiptValues* values : gone) {
        const QStringList candidates = unknownByHash.values(values->sha256);
        QString renamedTo;
        for (const QString& candidate : candidates) {
            // Each gone entry claims at most one unknown file, which is then dropped from
            // `unknown`, so two gone entries with the same hash can't both take one file; e.g.
            // gone a.pdf with hash H and unknown b.pdf with hash H give Renamed at b.pdf.
            if (unknown.contains(candidate)) {
                renamedTo = candidate;
                break;
            }
        }
        if (!renamedTo.isEmpty()) {
            unknown.removeOne(renamedTo);
            findings.push_back(
                {Finding::Kind::Renamed, renamedTo, values->sha256, *values, std::nullopt,
                 QStringLiteral("名前が変わっています (記録: %1)").arg(values->path)});
        } else {
            findings.push_back(
                {Finding::Kind::Removed,
                 values->path,
                 {},
                 *values,
                 std::nullopt,
                 QStringLiteral("ファイルがありません (記録: %1)").arg(describe(*values))});
        }
    }
    for (const QString& path : unknown) {
        findings.push_back({Finding::Kind::Added, path, hashes.value(path), std::nullopt,
                            std::nullopt, QStringLiteral("記録にないファイルです")});
    }
    // Chain findings come first in their original order, since the comparator says neither
    // precedes the other and the sort is stable; all others follow by path, whatever their kind.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        if ((a.kind == Finding::Kind::Chain) != (b.kind == Finding::Kind::Chain)) {
            return a.kind == Finding::Kind::Chain;
        }
        return a.kind != Finding::Kind::Chain && a.path < b.path;
    });
    return findings;
}

}  // namespace quillory::journal
