/*
 * Names, writes, reads and removes the records of file moves kept in the save folder's
 * .quillory/moves folder. newMoveNames ties a record path to a temporary file beside the target
 * through one UUID. A record is JSON written atomically, and parseMoveRecord gives nullopt instead
 * of throwing on anything malformed.
 */
#include "move_record.h"

#include <QUuid>
#include <nlohmann/json.hpp>

namespace quillory::filing {

namespace {

const QString kRecordSuffix = QStringLiteral(".json");

std::string text(const QString& value) {
    return value.toStdString();
}

QString qtext(const nlohmann::json& json, const char* key) {
    return QString::fromStdString(json.at(key).get<std::string>());
}

}  // namespace

QString moveRecordFolder(const QString& saveFolder) {
    return saveFolder + QStringLiteral("/.quillory/moves");
}

QString parentFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    // A path without "/" has the current folder as parent; a slash at index 0 gives "/": "/a" →
    // "/", "/x/y" → "/x".
    if (slash < 0) {
        return QStringLiteral(".");
    }
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

MoveNames newMoveNames(const QString& recordFolder, const QString& target) {
    // Id128 gives the UUID as 32 hex digits without braces or hyphens, so one id names both the
    // record and the temporary file.
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    return {recordFolder + u'/' + id + kRecordSuffix,
            parentFolder(target) + QStringLiteral("/.quillory-") + id + QStringLiteral(".part")};
}

QByteArray moveRecordBytes(const MoveRecord& record) {
    nlohmann::ordered_json json;
    json["kind"] = record.kind == MoveRecord::Kind::Filing ? "filing" : "undo";
    json["source"] = text(record.source);
    json["target"] = text(record.target);
    json["temporary"] = text(record.temporary);
    json["size"] = record.size;
    json["sha256"] = record.sha256.toHex().toStdString();
    json["madeFolders"] = nlohmann::ordered_json::array();
    for (const QString& folder : record.madeFolders) {
        json["madeFolders"].push_back(text(folder));
    }
    // ordered_json keeps the keys in the order set here; dump(2) indents by two spaces, and a
    // newline ends the file.
    const std::string dumped = json.dump(2) + '\n';
    return QByteArray(dumped.data(), static_cast<qsizetype>(dumped.size()));
}

std::optional<MoveRecord> parseMoveRecord(const QByteArray& bytes) {
    // Parsing without exceptions gives a discarded value on bad JSON, which is_object rejects;
    // missing keys or wrong types throw inside the try and also give nullopt.
    const auto json = nlohmann::json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    try {
        MoveRecord record;
        const std::string kind = json.at("kind").get<std::string>();
        if (kind != "filing" && kind != "undo") {
            return std::nullopt;
        }
        record.kind = kind == "filing" ? MoveRecord::Kind::Filing : MoveRecord::Kind::Undo;
        record.source = qtext(json, "source");
        record.target = qtext(json, "target");
        record.temporary = qtext(json, "temporary");
        record.size = json.at("size").get<qint64>();
        record.sha256 =
            QByteArray::fromHex(QByteArray::fromStdString(json.at("sha256").get<std::string>()));
        for (const auto& folder : json.at("madeFolders")) {
            record.madeFolders.append(QString::fromStdString(folder.get<std::string>()));
        }
        if (record.source.isEmpty() || record.target.isEmpty() || record.temporary.isEmpty()) {
            return std::nullopt;
        }
        return record;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

QString moveLockPath(const QString& recordPath) {
    // Chops as many characters as ".json" has, without checking them, and appends ".lock":
    // "moves/abc.json" → "moves/abc.lock".
    return recordPath.chopped(kRecordSuffix.size()) + QStringLiteral(".lock");
}

void makeMoveRecordFolder(FileSystem& fs, const QString& recordFolder) {
    const QString appFolder = parentFolder(recordFolder);
    // Made inside the save folder only: a missing save folder makes this fail.
    if (fs.makeFolder(appFolder)) {
        fs.syncFolder(parentFolder(appFolder));
    }
    // Each parent is synced only when makeFolder returns true, and the app folder's parent is
    // synced before the record folder is made.
    if (fs.makeFolder(recordFolder)) {
        fs.syncFolder(appFolder);
    }
}

void writeMoveRecord(FileSystem& fs, const QString& recordPath, const MoveRecord& record) {
    fs.writeFileAtomically(recordPath, moveRecordBytes(record));
}

void removeMoveRecord(FileSystem& fs, const QString& recordPath) {
    fs.removeFile(recordPath);
    fs.syncFolder(parentFolder(recordPath));
}

void removeMoveLock(FileSystem& fs, const QString& lockPath) {
    // A lock that is not there is skipped instead of being passed to removeFile.
    if (fs.entryKind(lockPath) != EntryKind::None) {
        fs.removeFile(lockPath);
    }
}

bool holdsRecordedFile(const QString& path, const MoveRecord& record, const FileSystem& fs) {
    // The checks stop at the first mismatch, so the hash is computed only for a regular file of
    // the recorded size.
    return fs.entryKind(path) == EntryKind::File && fs.fileSize(path) == record.size &&
           fs.contentHash(path) == record.sha256;
}

}  // namespace quillory::filing
