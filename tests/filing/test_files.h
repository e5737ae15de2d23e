#pragma once
// Small helpers for tests on real files: write and read bytes, list a folder, split the log.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace quillory::test {

// Writes `bytes` to `path`, replacing what was there; fails the test on error.
void writeBytes(const QString& path, const QByteArray& bytes);
// The file's bytes, or nothing when it can't be read.
std::optional<QByteArray> readBytes(const QString& path);
// Names of every entry under `folder`, relative to it, sorted, files and folders alike.
QStringList entriesBelow(const QString& folder);
// The captured diagnostic output, one entry per line.
QStringList logLines(const std::string& captured);
// A folder in the build tree for real storage (the build's own file system).
QString buildTempBase();

}  // namespace quillory::test
