#pragma once
// Opening the index's SQLite file for one connection: checked to be this app's index of this
// save folder, or moved aside and made anew. Used by IndexDatabase only.

#include <QSqlError>
#include <QString>

namespace quillory::archive {

// Adds the Qt SQL connection `connection` on `file` for the calling thread and makes it ready:
// this app's index in an older layout is upgraded in place, keeping its rows; a file that is
// not this app's index of `saveFolder` (not SQLite at all, another program's database, a layout
// no upgrade reaches, another folder, a failed integrity check) is moved aside to
// "{file}.damaged-{time}" and a new, empty index is made in its place. Throws platform::Error when
// the file can be neither used nor made; the connection is then removed again. True when a file was
// moved aside and the index made anew.
bool openIndexConnection(const QString& connection, const QString& file, const QString& saveFolder);

// Closes and removes `connection`.
void closeIndexConnection(const QString& connection);

// After an error that says the file is damaged, the next opening checks it in full again.
void noteIndexError(const QString& file, const QSqlError& error);

}  // namespace quillory::archive
