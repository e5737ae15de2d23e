/*
 * Turns the arguments after the program name into FindOptions, a usage error or a request for
 * help. parseFindArguments walks the list once. Any argument not starting with "--", and
 * everything after a bare "--", is collected as a folder. Flags set booleans, and every other
 * option takes the next argument through valueOf, which advances the shared index. After the walk
 * it checks the combinations before storing the one folder. kFindUsage is the text printed for
 * --help and after usage errors.
 */
#include "find_options.h"

namespace quillory::find {

const char* const kFindUsage =
    "usage: quillory-find SAVE_FOLDER [--from YYYYMMDD] [--to YYYYMMDD] [--min N] [--max N]\n"
    "                     [--vendor TEXT] [--memo TEXT] [--csv FILE | --duplicates]\n"
    "  Brings the index of SAVE_FOLDER up to date, then prints one JSON line per filed PDF that\n"
    "  meets every condition given (none: all of them).\n"
    "  --from, --to     dates, both included\n"
    "  --min, --max     amounts in yen, both included\n"
    "  --vendor, --memo text the vendor or the memo contains (letter case and full-width\n"
    "                   forms aside)\n"
    "  --csv FILE       writes the index book (CSV) of the matches to FILE instead\n"
    "  --duplicates     prints the groups of identical files among the matches instead\n"
    "       quillory-find SAVE_FOLDER --verify [--rehash]\n"
    "  Checks SAVE_FOLDER against its journal: the journal's chain is whole and every file is\n"
    "  as the journal last recorded it. Prints one JSON line per finding; exit status 0 when all\n"
    "  agree, 1 with findings, 2 for bad usage.\n"
    "  --rehash         hashes every file again, also those whose size and time are unchanged\n";

namespace {

// The value after option `name`, or a usage error.
std::variant<QString, UsageError> valueOf(const QStringList& arguments, qsizetype& i) {
    // i points at the option itself, so an option given last has no value: ["dir","--min"] with
    // i=1 gives 2 >= 2.
    if (i + 1 >= arguments.size()) {
        return UsageError{arguments[i] + QStringLiteral(" needs a value")};
    }
    // The pre-increment moves the caller's index onto the value, so the loop's own ++i then steps
    // past it.
    return arguments[++i];
}

}  // namespace

std::variant<FindOptions, UsageError, HelpWanted> parseFindArguments(const QStringList& arguments) {
    FindOptions options;
    QStringList folders;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A single-dash argument such as "-x" counts as a folder, so together with a real folder
        // it fails the one-folder check.
        if (optionsEnded || !argument.startsWith(QStringLiteral("--"))) {
            folders << argument;
            continue;
        }
        if (argument == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        // --help wins over anything after it and over the combination checks, but not over an
        // error already met before it.
        if (argument == QStringLiteral("--help")) {
            return HelpWanted{};
        }
        if (argument == QStringLiteral("--verify")) {
            options.verify = true;
            continue;
        }
        if (argument == QStringLiteral("--rehash")) {
            options.rehash = true;
            continue;
        }
        if (argument == QStringLiteral("--duplicates")) {
            options.duplicates = true;
            continue;
        }
        // Any option not handled above consumes a value, unknown ones included. "--bogus x" reads
        // x and then reports an unknown option, while "--bogus" given last reports that it needs a
        // value.
        const auto value = valueOf(arguments, i);
        if (const auto* error = std::get_if<UsageError>(&value)) {
            return *error;
        }
        const QString& text = std::get<QString>(value);
        if (argument == QStringLiteral("--from") || argument == QStringLiteral("--to")) {
            // An empty result from dateBound is refused, with the given text echoed in the
            // message. A repeated --from or --to simply overwrites the earlier one.
            const std::optional<QString> day = archive::dateBound(text);
            if (!day) {
                return UsageError{argument + QStringLiteral(" needs a date YYYYMMDD: ") + text};
            }
            (argument == QStringLiteral("--from") ? options.conditions.from
                                                  : options.conditions.to) = day;
        } else if (argument == QStringLiteral("--min") || argument == QStringLiteral("--max")) {
            const std::optional<qint64> amount = archive::amountBound(text);
            if (!amount) {
                return UsageError{argument + QStringLiteral(" needs an amount: ") + text};
            }
            (argument == QStringLiteral("--min") ? options.conditions.minAmount
                                                 : options.conditions.maxAmount) = amount;
        } else if (argument == QStringLiteral("--vendor")) {
            // As with the other value options, the last --vendor or --memo given is the one kept.
            options.conditions.vendor = text;
        } else if (argument == QStringLiteral("--memo")) {
            options.conditions.memo = text;
        } else if (argument == QStringLiteral("--csv")) {
            options.csvFile = text;
        } else {
            return UsageError{QStringLiteral("unknown option ") + argument};
        }
    }
    if (folders.size() != 1) {
        return UsageError{folders.isEmpty() ? QStringLiteral("SAVE_FOLDER is missing")
                                            : QStringLiteral("give one SAVE_FOLDER")};
    }
    if (options.csvFile && options.duplicates) {
        return UsageError{QStringLiteral("--csv and --duplicates don't go together")};
    }
    if (options.rehash && !options.verify) {
        return UsageError{QStringLiteral("--rehash goes with --verify")};
    }
    // Comparing against a default SearchConditions catches any date, amount, vendor or memo
    // condition given alongside --verify.
    if (options.verify && (options.csvFile || options.duplicates ||
                           options.conditions != archive::SearchConditions{})) {
        return UsageError{QStringLiteral("--verify takes no search conditions or output choice")};
    }
    // At this point folders holds exactly one entry.
    options.saveFolder = folders.first();
    return options;
}

}  // namespace quillory::find
