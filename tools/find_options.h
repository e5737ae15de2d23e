#pragma once
// The command line of quillory-find.

#include "archive/search_conditions.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace quillory::find {

struct FindOptions {
    QString saveFolder;
    archive::SearchConditions conditions;
    std::optional<QString> csvFile;
    bool duplicates = false;
    // Checks the save folder against its journal instead of searching.
    bool verify = false;
    bool rehash = false;  // with verify: hashes every file, changed or not
};

struct UsageError {
    QString message;
};

struct HelpWanted {};

// Reads the arguments after the program name.
std::variant<FindOptions, UsageError, HelpWanted> parseFindArguments(const QStringList& arguments);

extern const char* const kFindUsage;

}  // namespace quillory::find
