/*
 * Wraps one SQLite index file per save folder behind a named Qt SQL connection that each
 * IndexDatabase holds for its lifetime, so each worker that constructs one queries through a
 * connection of its own. Reads go through prepared(), run() and entries(), which turn an SQL
 * failure into noteIndexError plus a thrown platform::Error. Writes go through apply() and
 * storeHashes(), each inside one transaction that is rolled back when a statement throws or the
 * commit fails. The file name comes from the save folder's canonical path, so two spellings of one
 * folder share one index.
 */
#include "index_database.h"

#include "index_schema.h"
#include "platform/errors.h"
#include "reading/file_name_rule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

namespace quillory::archive {

namespace {

// entries() reads by position, so this order must match its indexes 0 to 12.
const QString kColumns = QStringLiteral(
    "path, year, month, rule_name, date, amount, vendor, memo, size, modified, sha256,"
    " registration_number, taxes");

QString nextConnectionName() {
    // Atomic because several worker threads open connections at once, and each needs a name no
    // other connection has.
    static std::atomic<quint64> counter{0};
    return QStringLiteral("quillory-index-%1").arg(counter.fetch_add(1) + 1);
}

QVariant optionalAmount(const std::optional<qint64>& amount) {
    // A missing amount binds as a typed null, so the column holds NULL rather than 0.
    return amount ? QVariant(*amount) : QVariant(QMetaType::fromType<qint64>());
}

// SQL has no null text in the columns that hold text: an empty QString is bound as "".
QVariant text(const QString& value) {
    // The upsert in apply() compares registration_number and taxes with '', which a NULL would
    // never equal.
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// The text a contains-condition looks for, or "" for none.
QString containedKey(const QString& text) {
    return searchKey(reading::trimWhiteSpace(text));
}

}  // namespace

QString canonicalFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // A folder that is gone (a month folder an undo removed) is named from its nearest
    // ancestor that exists, so that it still lies in the save folder's canonical path.
    QString existing = clean;
    QString rest;
    while (true) {
        // canonicalFilePath resolves links and gives "" for a path that does not exist: with /save
        // a link to /data/save and /save/m gone, the loop returns /data/save plus "/m".
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty()) {
            return canonical + rest;
        }
        const qsizetype slash = existing.lastIndexOf(u'/');
        // A slash at 0 is the root's; nothing above exists, so the cleaned absolute path is
        // returned unresolved.
        if (slash <= 0) {
            return clean;
        }
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
}

QString indexFilePath(const QString& indexFolder, const QString& saveFolder) {
    const QByteArray digest =
        QCryptographicHash::hash(canonicalFolder(saveFolder).toUtf8(), QCryptographicHash::Sha256);
    // Only the first 16 hex characters of the digest of the canonical path name the file.
    return indexFolder + QStringLiteral("/index-") + QString::fromLatin1(digest.toHex().left(16)) +
           QStringLiteral(".sqlite");
}

IndexDatabase::IndexDatabase(const QString& indexFolder, const QString& saveFolder)
    : saveFolder_(canonicalFolder(saveFolder)),
      file_(indexFilePath(indexFolder, saveFolder)),
      connection_(nextConnectionName()) {
    rebuilt_ = openIndexConnection(connection_, file_, saveFolder_);
}

IndexDatabase::~IndexDatabase() {
    closeIndexConnection(connection_);
}

QString IndexDatabase::absolutePath(const QString& relativePath) const {
    return saveFolder_ + u'/' + relativePath;
}

QSqlQuery IndexDatabase::prepared(const QString& sql) const {
    // false looks up the connection the constructor opened without opening it again.
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // Each result is read once in order, so the driver need not keep earlier rows.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        noteIndexError(file_, query.lastError());
        throw platform::Error(QStringLiteral("索引を読めません: ") + query.lastError().text());
    }
    return query;
}

void IndexDatabase::run(QSqlQuery& query) const {
    if (!query.exec()) {
        noteIndexError(file_, query.lastError());
        throw platform::Error(QStringLiteral("索引を読めません: ") + query.lastError().text());
    }
}

// entries() runs the query itself; callers only prepare and bind it.
std::vector<IndexEntry> IndexDatabase::entries(QSqlQuery& query) const {
    run(query);
    std::vector<IndexEntry> found;
    while (query.next()) {
        IndexEntry entry;
        entry.path = query.value(0).toString();
        entry.year = query.value(1).toString();
        entry.month = query.value(2).toString();
        entry.namedByRule = query.value(3).toBool();
        entry.date = query.value(4).toString();
        // A NULL amount stays nullopt instead of reading as 0.
        if (!query.isNull(5)) {
            entry.amount = query.value(5).toLongLong();
        }
        entry.vendor = query.value(6).toString();
        entry.memo = query.value(7).toString();
        entry.size = query.value(8).toLongLong();
        entry.modified = query.value(9).toLongLong();
        entry.sha256 = query.value(10).toString();
        entry.registrationNumber = query.value(11).toString();
        entry.taxes = taxesFromText(query.value(12).toString());
        found.push_back(std::move(entry));
    }
    return found;
}

std::vector<IndexEntry> IndexDatabase::search(const SearchConditions& conditions) const {
    // An empty range: a month that overlaps both ends must not slip through either.
    if (conditions.from && conditions.to && *conditions.from > *conditions.to) {
        return {};
    }
    QStringList where;
    QVariantList values;
    if (conditions.from) {
        where << QStringLiteral("last_day >= ?");
        values << *conditions.from;
    }
    if (conditions.to) {
        where << QStringLiteral("first_day <= ?");
        values << *conditions.to;
    }
    if (conditions.minAmount) {
        where << QStringLiteral("amount >= ?");
        values << *conditions.minAmount;
    }
    if (conditions.maxAmount) {
        where << QStringLiteral("amount <= ?");
        values << *conditions.maxAmount;
    }
    // Blank or all-white-space text gives an empty key and adds no condition.
    if (const QString vendor = containedKey(conditions.vendor); !vendor.isEmpty()) {
        where << QStringLiteral("instr(vendor_key, ?) > 0");
        values << vendor;
    }
    if (const QString memo = containedKey(conditions.memo); !memo.isEmpty()) {
        where << QStringLiteral("instr(memo_key, ?) > 0");
        values << memo;
    }
    QString sql = QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM files");
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    }
    // path breaks ties between entries on the same first_day, so the order is the same on each
    // run.
    sql += QStringLiteral(" ORDER BY first_day, path");
    QSqlQuery query = prepared(sql);
    // Values were appended in the order of the ? markers in where.
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    return entries(query);
}

std::vector<IndexEntry> IndexDatabase::entriesOfSize(qint64 size) const {
    QSqlQuery query = prepared(QStringLiteral("SELECT ") + kColumns +
                               QStringLiteral(" FROM files WHERE size = ? ORDER BY path"));
    query.addBindValue(size);
    return entries(query);
}

std::vector<IndexEntry> IndexDatabase::entriesWithKeys(const QString& date, qint64 amount,
                                                       const QString& vendor) const {
    // Only names the rule made are compared by date, amount and vendor.
    QSqlQuery query =
        prepared(QStringLiteral("SELECT ") + kColumns +
                 QStringLiteral(" FROM files WHERE rule_name = 1 AND date = ? AND amount = ? AND"
                                " vendor = ? ORDER BY path"));
    query.addBindValue(date);
    query.addBindValue(amount);
    query.addBindValue(vendor);
    return entries(query);
}

QHash<QString, Stamp> IndexDatabase::stamps() const {
    QSqlQuery query =
        prepared(QStringLiteral("SELECT path, size, modified, sha256 IS NOT NULL FROM files"));
    run(query);
    QHash<QString, Stamp> stamps;
    while (query.next()) {
        stamps.insert(
            query.value(0).toString(),
            {query.value(1).toLongLong(), query.value(2).toLongLong(), query.value(3).toBool()});
    }
    return stamps;
}

std::vector<FileOnDisk> IndexDatabase::unhashed() const {
    QSqlQuery query = prepared(QStringLiteral(
        "SELECT path, size, modified FROM files WHERE sha256 IS NULL ORDER BY path"));
    run(query);
    std::vector<FileOnDisk> files;
    while (query.next()) {
        files.push_back(
            {query.value(0).toString(), query.value(1).toLongLong(), query.value(2).toLongLong()});
    }
    return files;
}

QStringList IndexDatabase::vendors() const {
    // Most-used vendors first; vendors used equally often are ordered by their text.
    QSqlQuery query =
        prepared(QStringLiteral("SELECT vendor FROM files WHERE rule_name = 1 GROUP BY vendor"
                                " ORDER BY COUNT(*) DESC, vendor"));
    run(query);
    QStringList names;
    while (query.next()) {
        names << query.value(0).toString();
    }
    return names;
}

void IndexDatabase::beginTransaction() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        noteIndexError(file_, db.lastError());
        throw platform::Error(QStringLiteral("索引を書き込めません: ") + db.lastError().text());
    }
}

void IndexDatabase::commit() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        // The error is saved before rollback, which sets lastError anew; rolling back keeps the
        // connection from staying inside the failed transaction.
        db.rollback();
        noteIndexError(file_, error);
        throw platform::Error(QStringLiteral("索引を書き込めません: ") + error.text());
    }
}

void IndexDatabase::apply(const std::vector<IndexEntry>& entries, const QStringList& removals) {
    // An empty batch opens no transaction.
    if (entries.empty() && removals.isEmpty()) {
        return;
    }
    beginTransaction();
    try {
        // Removals run before the writes in one transaction, so a path both removed and written
        // ends up written.
        QSqlQuery remove = prepared(QStringLiteral("DELETE FROM files WHERE path = ?"));
        for (const QString& path : removals) {
            remove.bindValue(0, path);
            run(remove);
        }
        // An entry that carries no document values (a listing, a rehash) keeps those stored.
        QSqlQuery write = prepared(QStringLiteral(
            "INSERT INTO files (path, year, month, rule_name, date, first_day,"
            " last_day, amount, vendor, memo, vendor_key, memo_key, size, modified, sha256,"
            " registration_number, taxes)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
            " ON CONFLICT (path) DO UPDATE SET year = excluded.year, month = excluded.month,"
            " rule_name = excluded.rule_name, date = excluded.date,"
            " first_day = excluded.first_day, last_day = excluded.last_day,"
            " amount = excluded.amount, vendor = excluded.vendor, memo = excluded.memo,"
            " vendor_key = excluded.vendor_key, memo_key = excluded.memo_key,"
            " size = excluded.size, modified = excluded.modified, sha256 = excluded.sha256,"
            " registration_number = CASE WHEN excluded.registration_number = '' AND"
            "  excluded.taxes = '' THEN files.registration_number"
            "  ELSE excluded.registration_number END,"
            " taxes = CASE WHEN excluded.registration_number = '' AND excluded.taxes = ''"
            "  THEN files.taxes ELSE excluded.taxes END"));
        // Each entry is an upsert keyed by path; registration_number and taxes keep their stored
        // values only when both new ones are "".
        for (const IndexEntry& entry : entries) {
            write.bindValue(0, entry.path);
            write.bindValue(1, text(entry.year));
            write.bindValue(2, text(entry.month));
            write.bindValue(3, entry.namedByRule ? 1 : 0);
            write.bindValue(4, text(entry.date));
            write.bindValue(5, text(entry.firstDay()));
            write.bindValue(6, text(entry.lastDay()));
            write.bindValue(7, optionalAmount(entry.amount));
            write.bindValue(8, text(entry.vendor));
            write.bindValue(9, text(entry.memo));
            write.bindValue(10, text(searchKey(entry.vendor)));
            write.bindValue(11, text(searchKey(entry.memo)));
            write.bindValue(12, entry.size);
            write.bindValue(13, entry.modified);
            // An empty hash binds NULL, the mark unhashed() and stamps() test for, so an upsert
            // with an empty hash clears a stored one.
            write.bindValue(14, entry.sha256.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                       : QVariant(entry.sha256));
            write.bindValue(15, text(entry.registrationNumber));
            write.bindValue(16, text(taxesText(entry.taxes)));
            run(write);
        }
    } catch (...) {
        // Any throw, SQL or other, rolls back before it goes on, so a batch lands whole or not at
        // all.
        QSqlDatabase::database(connection_, false).rollback();
        throw;
    }
    commit();
}

void IndexDatabase::storeHashes(const std::vector<std::pair<FileOnDisk, QString>>& hashes) {
    if (hashes.empty()) {
        return;
    }
    beginTransaction();
    try {
        QSqlQuery update = prepared(QStringLiteral(
            "UPDATE files SET sha256 = ? WHERE path = ? AND size = ? AND modified = ?"));
        for (const auto& [file, hash] : hashes) {
            update.bindValue(0, hash);
            update.bindValue(1, file.path);
            update.bindValue(2, file.size);
            update.bindValue(3, file.modified);
            run(update);
        }
    } catch (...) {
        QSqlDatabase::database(connection_, false).rollback();
        throw;
    }
    commit();
}

}  // namespace quillory::archive
