// quillory-scan [--text] [--password-file FILE] [--learned FILE] [--no-ocr] [--jobs N]
// [--registry DB] FILE...:
// reads each file as the app's intake does and prints one JSON record per file and line, in
// argument order.
#include "scan_input.h"
#include "scan_json.h"
#include "scan_ocr.h"
#include "scan_registrations.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QPdfDocument>
#include <cstdio>
#include <optional>

namespace {

// Printed to stdout for --help, and to stderr after a usage error or when no file is given.
constexpr char kUsage[] =
    "usage: quillory-scan [--text] [--password-file FILE] [--learned FILE] [--no-ocr] [--jobs N]\n"
    "                     FILE...\n"
    "  --text                each FILE is UTF-8 text standing for a PDF's extracted text\n"
    "                        (\"-\" reads standard input)\n"
    "  --password-file FILE  opens encrypted PDFs with the password in FILE (UTF-8; one final\n"
    "                        line break is not part of it)\n"
    "  --learned FILE        registration numbers and the vendors they were filed under, a\n"
    "                        JSON object {\"T8110001016860\": \"vendor\", ...}\n"
    "  --no-ocr              leaves PDFs without text unrecognised (no OCR)\n"
    "  --jobs N              recognises up to N pages at once, across files (default 1)\n"
    "  --registry DB         adds \"registrations\": each registration number found, with its\n"
    "                        status in the invoice issuers' registry DB on the proposed date,\n"
    "                        and offers each registered name as a vendor (\"registry\")\n";

// Usage errors print the message, then the usage text, and exit with status 2.
int badUsage(const QString& message) {
    std::fprintf(stderr, "quillory-scan: %s\n%s", message.toLocal8Bit().constData(), kUsage);
    return 2;
}

// When stdin can't be opened this returns no bytes, so the analysis runs on an empty text.
QByteArray readStandardInput() {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        return {};
    }
    return input.readAll();
}

}  // namespace

int main(int argc, char** argv) {
    // Needed before app.arguments() can return the command line.
    QCoreApplication app(argc, argv);
    bool textMode = false;
    bool ocr = true;
    int jobs = 1;
    // After "--", every argument is a file, even one spelled like an option.
    bool optionsEnded = false;
    std::optional<QString> passwordFile;
    std::optional<QString> learnedFile;
    std::optional<QString> registryFile;
    QStringList files;
    const QStringList arguments = app.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // "-" is always a file (standard input in text mode). Options may follow files, because
        // files are only processed after the loop, so "a.txt --text" still reads a.txt as text.
        if (optionsEnded || argument == QStringLiteral("-") || !argument.startsWith(u'-')) {
            files.append(argument);
        } else if (argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (argument == QStringLiteral("--text")) {
            textMode = true;
        } else if (argument == QStringLiteral("--password-file")) {
            // An option that needs a value but comes last is a usage error. Otherwise the next
            // argument is taken as the value, even if it looks like an option.
            if (i + 1 == arguments.size()) {
                return badUsage(QStringLiteral("--password-file needs a file"));
            }
            passwordFile = arguments[++i];
        } else if (argument == QStringLiteral("--learned")) {
            if (i + 1 == arguments.size()) {
                return badUsage(QStringLiteral("--learned needs a file"));
            }
            learnedFile = arguments[++i];
        } else if (argument == QStringLiteral("--registry")) {
            if (i + 1 == arguments.size()) {
                return badUsage(QStringLiteral("--registry needs a file"));
            }
            registryFile = arguments[++i];
        } else if (argument == QStringLiteral("--no-ocr")) {
            ocr = false;
        } else if (argument == QStringLiteral("--jobs")) {
            bool valid = false;
            // A missing value gives 0 with valid false. Values such as "0", "-3" and "abc" fail
            // the same test.
            jobs = i + 1 < arguments.size() ? arguments[++i].toInt(&valid) : 0;
            if (!valid || jobs < 1) {
                return badUsage(QStringLiteral("--jobs needs a number of at least 1"));
            }
        } else if (argument == QStringLiteral("--help")) {
            // --help wins only if no earlier argument has already failed.
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            return badUsage(QStringLiteral("unknown option ") + argument);
        }
    }
    // No files means the usage text on stderr and status 2, with no message.
    if (files.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Read once for every PDF; a failure reports the file's name and the reason, never content.
    QString password;
    if (passwordFile) {
        try {
            password = quillory::scan::readPasswordFile(*passwordFile);
        } catch (const std::exception& error) {
            return badUsage(QStringLiteral("cannot read the password file: ") +
                            quillory::platform::errorText(error));
        }
    }

    // These options also cover the recognised texts, because the queue is given the same object.
    quillory::reading::ReadingOptions options;
    if (learnedFile) {
        try {
            options.learned = quillory::scan::readLearnedFile(*learnedFile);
        } catch (const std::exception& error) {
            return badUsage(QStringLiteral("cannot read the learned vendors: ") +
                            quillory::platform::errorText(error));
        }
    }

    // The registry is opened once for the whole run, and a failure to open it is a usage error
    // with status 2.
    std::unique_ptr<quillory::registry::RegistryDatabase> registry;
    if (registryFile) {
        try {
            registry = std::make_unique<quillory::registry::RegistryDatabase>(*registryFile);
        } catch (const std::exception& error) {
            return badUsage(QStringLiteral("cannot read the registry: ") +
                            quillory::platform::errorText(error));
        }
    }

    // The PDF engine starts with the first live document and stops with the last; one kept
    // for the run spares a restart per file.
    const QPdfDocument engineKeeper;
    // PDFs without text are recognised on workers while the next files are read here.
    quillory::scan::RecordQueue records(
        jobs, ocr && !textMode, options,
        [&registry](const QString& file, const quillory::reading::ReceiptReading& reading) {
            // Without a registry, the record leaves out "registrations" and the vendors are
            // unchanged.
            if (!registry) {
                return quillory::scan::writeRecord(stdout, file, reading);
            }
            try {
                // Documents with no usable proposed date are checked against today.
                const std::vector<quillory::scan::RegistrationLine> lines =
                    quillory::scan::registrationLines(*registry, reading, QDate::currentDate());
                // The same lines both add the registered names to the vendor candidates and are
                // printed as "registrations".
                return quillory::scan::writeRecord(
                    stdout, file, quillory::scan::withRegisteredNames(reading, lines), lines);
            } catch (const std::exception& error) {
                // A registry error is printed, then false is returned. The queue treats that as an
                // output failure, so the run stops with "cannot write the output" and status 1.
                std::fprintf(stderr, "quillory-scan: %s\n",
                             quillory::platform::errorText(error).toLocal8Bit().constData());
                return false;
            }
        });
    bool written = true;
    // Files are read in argument order on this thread. Each add may write the earlier records that
    // are complete.
    for (const QString& file : files) {
        quillory::reading::ReceiptReading reading =
            textMode ? quillory::scan::scanText(file, readStandardInput, options)
                     : quillory::scan::scanPdf(file, password, options);
        // The password goes along so that a PDF without text can be opened again for recognition.
        written = records.add(file, std::move(reading), password);
        if (!written) {
            break;
        }
    }
    // finish is skipped after a failed add. The queue's destructor then cancels the recognitions
    // still pending.
    if (!written || !records.finish()) {
        std::fputs("quillory-scan: cannot write the output\n", stderr);
        return 1;
    }
    // Output still buffered can only fail here, giving status 1 with no message.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
