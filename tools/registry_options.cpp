/*
 * Parses the arguments after the program name of the registry tool into one of three results: a
 * help request, a usage error with its message, or options holding the registry file and an import
 * or lookup command. A single pass takes out the options and their values and keeps the other
 * arguments as words. The first word then picks the command, and the remaining words become its
 * operands, which are checked per command.
 */
#include "registry_options.h"

#include "registry/registration_status.h"

namespace quillory::registrytool {

const char* const kRegistryUsage =
    "usage: quillory-registry [--registry DB] import FILE...\n"
    "       quillory-registry [--registry DB] lookup T0000000000000 [--on YYYYMMDD]\n"
    "  import   reads the published issuer files (zips as downloaded, or their CSVs): the full\n"
    "           data of one date (h_all, j_all, k_all) and differences (diff_YYYYMMDD), applied\n"
    "           in date order. Progress goes to standard error, the summary to standard output.\n"
    "  lookup   prints one JSON line: number, name, kind, registered, cancelled, expired and\n"
    "           the status on the day given (today by default). Exit status 0 when the number\n"
    "           is in the data, 1 when it is not, 2 for bad usage or no registry.\n"
    "  --registry DB  the registry file (default: the app's, in $XDG_DATA_HOME/quillory)\n";

std::variant<RegistryOptions, UsageError, HelpWanted> parseRegistryArguments(
    const QStringList& arguments) {
    RegistryOptions options;
    QStringList words;
    std::optional<QString> on;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Help returns as soon as it is met, ahead of every check made after the loop. So `--help`
        // alone or `lookup --help` gives HelpWanted rather than a missing-command error, but an
        // unknown option placed before it still returns its error.
        if (argument == u"--help" || argument == u"-h") {
            return HelpWanted{};
        }
        // The next argument is always taken as the value, even when it starts with "--", and ++i
        // keeps it out of the words. If an option is given twice, the last value wins.
        if (argument == u"--registry" || argument == u"--on") {
            if (i + 1 >= arguments.size()) {
                return UsageError{argument + QStringLiteral(" needs a value")};
            }
            (argument == u"--registry" ? options.registry : on) = arguments[++i];
            continue;
        }
        // Only a double dash marks an option here. A single-dash argument such as "-x" becomes a
        // word and fails later as an unknown command or a bad number.
        if (argument.startsWith(QStringLiteral("--"))) {
            return UsageError{QStringLiteral("unknown option ") + argument};
        }
        words << argument;
    }
    if (words.isEmpty()) {
        return UsageError{QStringLiteral("a command is needed: import or lookup")};
    }
    // Options can sit anywhere, so "--registry db import a.zip" and "import a.zip --registry db"
    // give the same result.
    const QString command = words.takeFirst();
    if (command == u"import") {
        // --on is collected for every command, so here it is rejected rather than silently
        // ignored.
        if (on) {
            return UsageError{QStringLiteral("--on belongs to lookup")};
        }
        if (words.isEmpty()) {
            return UsageError{QStringLiteral("import needs one or more files")};
        }
        options.command = ImportCommand{words};
        return options;
    }
    if (command == u"lookup") {
        if (words.size() != 1) {
            return UsageError{QStringLiteral("lookup needs one registration number")};
        }
        if (!registry::isRegistrationNumber(words.front())) {
            return UsageError{QStringLiteral("not a registration number (T and 13 digits): ") +
                              words.front()};
        }
        LookupCommand lookup{words.front(), std::nullopt};
        if (on) {
            const QDate day = QDate::fromString(*on, QStringLiteral("yyyyMMdd"));
            // Besides parsing, the size test insists on exactly eight characters, and isValid
            // rejects a day that does not exist, such as 20230230.
            if (on->size() != 8 || !day.isValid()) {
                return UsageError{QStringLiteral("--on needs a date YYYYMMDD: ") + *on};
            }
            lookup.on = day;
        }
        options.command = lookup;
        return options;
    }
    return UsageError{QStringLiteral("unknown command ") + command};
}

}  // namespace quillory::registrytool
