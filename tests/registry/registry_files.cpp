/*
 * Builds input files for the registry tests. csvLine lays out one 24-field issuer row from an
 * IssuerLine, and writeBytes and writeZip put bytes on disk as a plain file or a zip. Tests
 * compose several csvLine rows into one byte array, then write it with one of the two writers
 * under a name the importer recognises. Both writers throw std::runtime_error when the target
 * cannot be opened; writeBytes also throws when the write comes up short.
 */
#include "registry_files.h"

#include <archive.h>
#include <archive_entry.h>
#include <QFile>
#include <stdexcept>

namespace quillory::test {

namespace {

QByteArray quoted(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // Standard CSV quoting: each quote inside the text is doubled, then the whole text is wrapped
    // in quotes.
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

}  // namespace

QByteArray csvLine(const IssuerLine& line) {
    // Kind "1" marks an individual, whose row carries no address and leaves the two code fields
    // after it empty, matching the individual's example row in issuer_row_test.
    const QByteArray address =
        line.kind == u"1" ? QByteArray() : QByteArray("東京都千代田区架空町１丁目");
    // The fields not taken from line are held fixed, so tests vary only what IssuerLine names.
    // There are 24 fields in all.
    QList<QByteArray> fields = {
        QByteArray::number(line.sequence),
        quoted(line.number),
        line.process.toUtf8(),
        "0",
        line.kind.toUtf8(),
        "1",
        line.latest.toUtf8(),
        line.registered.toUtf8(),
        "2023-08-25",
        line.cancelled.toUtf8(),
        line.expired.toUtf8(),
        quoted(QString::fromUtf8(address)),
        line.kind == u"1" ? QByteArray() : QByteArray("13"),
        line.kind == u"1" ? QByteArray() : QByteArray("101"),
        quoted(QString()),
        QByteArray(),
        QByteArray(),
        quoted(QString()),
        quoted(line.name),
        quoted(QString()),
        QByteArray(),
        QByteArray(),
        quoted(line.tradeName),
        quoted(QString()),
    };
    return fields.join(',') + "\r\n";
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A write shorter than the array is treated as a failure too, so a test never reads back a
    // truncated file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

void writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries) {
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    if (archive_write_open_filename(zip, QFile::encodeName(path).constData()) != ARCHIVE_OK) {
        archive_write_free(zip);
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    for (const auto& [name, bytes] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.toUtf8().constData());
        // The size must be set before the header is written. libarchive uses it as the entry's
        // length and accepts no more data than that for the entry.
        archive_entry_set_size(entry, bytes.size());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_write_header(zip, entry);
        archive_write_data(zip, bytes.constData(), std::size_t(bytes.size()));
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory. Without it, the file would not open as a zip.
    archive_write_close(zip);
    archive_write_free(zip);
}

}  // namespace quillory::test
