#pragma once
// The two JSON forms of the favourites list: the compact stored form kept in the preferences,
// and the exchange file the user exports and imports. Pure functions.

#include "platform/local_time.h"

#include <QString>
#include <QStringList>

namespace quillory::vendors {

// `["a","b"]`: no blanks, letters outside ASCII unescaped.
QString storedFormText(const QStringList& names);

// The names of a stored form, each as written; an empty list for anything that is not a JSON
// array of strings.
QStringList parseStoredForm(const QString& text);

// The exchange file's text: two-blank layout, UTF-8 letters unescaped, no final line break.
QString exchangeFileText(const QStringList& names, const platform::LocalDateTime& exportedAt);

// The names of an exchange file, each as written; one byte-order mark at the start of the text
// is skipped. Throws FormatError for text the JSON parser refuses (a syntax error, a raw NUL
// anywhere, a number too large), a file of another app or a missing "favorites" array; throws
// Error when the top level is not an object or a name is not a string.
QStringList parseExchangeFile(const QString& text);

}  // namespace quillory::vendors
