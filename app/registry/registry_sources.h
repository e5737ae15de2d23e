#pragma once
// The CSV files an import reads, found in the files the user gave: published zips (several
// CSVs and a signature, which is skipped) or the CSVs themselves. What a CSV holds is told by
// its name: h_all_/j_all_/k_all_YYYYMMDD (the full data of corporations, associations and
// individuals) or diff_YYYYMMDD (the differences of one day).

#include "csv_reader.h"
#include "issuer.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace quillory::registry {

struct RegistrySource {
    // The file given.
    QString path;
    // The CSV's name inside the zip; empty when `path` is the CSV itself.
    QString entry;
    bool full = false;
    // The kind a full file is of; Unknown for differences.
    IssuerKind kind = IssuerKind::Unknown;
    QDate date;
    // The CSV's size when known, else 0.
    qint64 size = 0;

    // How the source is named in reports: "file.zip:entry.csv" or the CSV's path.
    QString displayName() const;
};

// The sources in `files`, in the order given. Throws platform::Error naming the file when a
// file can't be read, isn't a zip or CSV, holds no CSV, or a CSV's name says neither kind.
std::vector<RegistrySource> findSources(const QStringList& files);

// The source's bytes. Throws platform::Error when it can't be opened.
std::unique_ptr<ByteSource> openSource(const RegistrySource& source);

}  // namespace quillory::registry
