#pragma once
// A save folder and an index folder in temporary storage, with small PDF-like files put into
// the month folders.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

namespace quillory::test {

class FiledFolder {
public:
    FiledFolder();

    QString saveFolder() const { return save_.path(); }
    QString indexFolder() const { return index_.path(); }
    // The absolute path of `relative` in the save folder.
    QString path(const QString& relative) const { return save_.filePath(relative); }

    // Writes a file at `relative` (folders made as needed) whose bytes are `content`, or when
    // that is empty a small PDF that names `relative`, so each file's bytes are its own.
    QString put(const QString& relative, const QByteArray& content = {});
    // Sets the file's modification time.
    void touch(const QString& relative, const QDateTime& modified);

    static QByteArray pdfBytes(const QString& label);

private:
    QTemporaryDir save_;
    QTemporaryDir index_;
};

}  // namespace quillory::test
