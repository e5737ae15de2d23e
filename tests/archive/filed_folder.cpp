/*
 * Makes throwaway save and index folders for tests and writes small files into them. Every failure
 * throws std::runtime_error, so a test stops at setup instead of running against a missing file.
 * By default a file's content is a tiny PDF-like text carrying its relative path, which gives each
 * file its own bytes and its own hash.
 */
#include "filed_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace quillory::test {

FiledFolder::FiledFolder() {
    // QTemporaryDir reports a folder it could not create through isValid.
    if (!save_.isValid() || !index_.isValid()) {
        throw std::runtime_error("cannot make temporary folders");
    }
}

QByteArray FiledFolder::pdfBytes(const QString& label) {
    return QByteArrayLiteral("%PDF-1.4\n% ") + label.toUtf8() + QByteArrayLiteral("\n%%EOF\n");
}

QString FiledFolder::put(const QString& relative, const QByteArray& content) {
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw std::runtime_error("cannot write " + target.toStdString());
    }
    // Passing empty content means "use the default", so a test cannot write a truly empty file
    // through put.
    file.write(content.isEmpty() ? pdfBytes(relative) : content);
    return target;
}

void FiledFolder::touch(const QString& relative, const QDateTime& modified) {
    QFile file(path(relative));
    // setFileTime works on an open file, hence the open before it.
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(modified, QFileDevice::FileModificationTime)) {
        throw std::runtime_error("cannot set the time of " + relative.toStdString());
    }
}

}  // namespace quillory::test
