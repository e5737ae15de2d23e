/*
 * Implements the file helpers that the filing tests share. writeBytes reports failures through
 * gtest assertions, so a failed write fails the calling test. readBytes turns a file that cannot
 * be opened into an empty optional. entriesBelow walks a folder recursively, including hidden and
 * system entries. buildTempBase returns a folder fixed at build time.
 */
#include "test_files.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>

namespace quillory::test {

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // An ASSERT here returns from this helper only, so the calling test keeps running after a
    // failed write.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

std::optional<QByteArray> readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

QStringList entriesBelow(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Strips the folder and its slash, so folder/a/b is listed as a/b.
        names.append(it.next().mid(folder.size() + 1));
    }
    names.sort();
    return names;
}

QStringList logLines(const std::string& captured) {
    return QString::fromStdString(captured).split(u'\n', Qt::SkipEmptyParts);
}

QString buildTempBase() {
    return QStringLiteral(QUILLORY_FILING_TEST_DIR);
}

}  // namespace quillory::test
