#pragma once
// The command line of quillory-registry.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace quillory::registrytool {

struct ImportCommand {
    QStringList files;
};

struct LookupCommand {
    QString number;
    // The day the status is for; today when not given.
    std::optional<QDate> on;
};

struct RegistryOptions {
    // The registry file; the app's own when not given.
    std::optional<QString> registry;
    std::variant<ImportCommand, LookupCommand> command;
};

struct UsageError {
    QString message;
};

struct HelpWanted {};

// Reads the arguments after the program name.
std::variant<RegistryOptions, UsageError, HelpWanted> parseRegistryArguments(
    const QStringList& arguments);

extern const char* const kRegistryUsage;

}  // namespace quillory::registrytool
