// quillory-bench-registry make FILE ROWS: writes a made-up full data file (CSV) of ROWS rows
// in the published layout;
// quillory-bench-registry lookup DB N: times N lookups of numbers in the data and beside it.
#include "registry/registry_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The 12-digit base → "T", its check digit and the base.
std::string numberFor(qint64 base) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%012lld", static_cast<long long>(base));
    int sum = 0;
    for (int n = 1; n <= 12; ++n) {
        sum += (digits[12 - n] - '0') * (n % 2 == 1 ? 1 : 2);
    }
    return "T" + std::to_string(9 - sum % 9) + digits;
}

// Bases start at 8…: unlikely to be any real corporation's. Scattered (an odd multiplier
// that is no multiple of 5 permutes the residues mod 10^11), so that rows do not arrive in
// key order, as nothing says the published ones do.
qint64 baseOf(qint64 i) {
    constexpr qint64 kSpan = 100000000000LL;  // i stays far below 2^63 / the multiplier
    return 800000000000LL + i * 2654435761LL % kSpan;
}

// Three in four rows are corporations with a name and an address, the rest individuals with
// neither; one number in twenty also has a past record after its record in force.
int make(const QString& path, qint64 rows) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::string buffer;
    buffer.reserve(1 << 22);
    qint64 written = 0;
    for (qint64 i = 0; written < rows; ++i) {
        const std::string number = numberFor(baseOf(i));
        const std::string sequence = std::to_string(written + 1);
        if (i % 4 != 3) {
            buffer += sequence + ",\"" + number +
                      "\",01,0,2,1,1,2023-10-01,2023-08-25,,,\"東京都千代田区架空町１丁目２番" +
                      std::to_string(i % 50 + 1) + "号\",13,101,\"\",,,\"\",\"株式会社架空商事" +
                      std::to_string(i) + "\",\"\",,,\"\",\"\"\r\n";
        } else {
            buffer += sequence + ",\"" + number +
                      "\",01,0,1,1,1,2024-04-01,2024-03-18,,,\"\",,,\"\",,,\"\",\"\",\"\",,,"
                      "\"\",\"\"\r\n";
        }
        ++written;
        if (i % 20 == 0 && written < rows) {
            buffer += std::to_string(written + 1) + ",\"" + number +
                      "\",02,0,,1,0,2023-10-01,2023-09-01,,2023-09-30,\"\",,,\"\",,,\"\",\"\","
                      "\"\",,,\"\",\"\"\r\n";
            ++written;
        }
        if (buffer.size() > (1 << 22) - 4096) {
            out.write(buffer.data(), qint64(buffer.size()));
            buffer.clear();
        }
    }
    out.write(buffer.data(), qint64(buffer.size()));
    return out.flush() ? 0 : 1;
}

int lookup(const QString& db, int count) {
    QElapsedTimer open;
    open.start();
    quillory::registry::RegistryDatabase registry(db);
    const qint64 openNs = open.nsecsElapsed();
    const qint64 issuers = registry.summary().issuerCount;
    std::vector<qint64> times;
    times.reserve(std::size_t(count));
    auto* random = QRandomGenerator::global();
    int found = 0;
    for (int i = 0; i < count; ++i) {
        // Every other number is beside the data (a base between two made ones).
        const qint64 index = random->bounded(std::max<qint64>(issuers, 1));
        const qint64 base = baseOf(index) + (i % 2);
        const QString number = QString::fromStdString(numberFor(base));
        QElapsedTimer timer;
        timer.start();
        const auto check = registry.check(number, QDate(2025, 1, 1));
        times.push_back(timer.nsecsElapsed());
        found += check.issuer ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    auto micros = [](qint64 ns) { return double(ns) / 1000.0; };
    std::printf("open %.1f µs; %d lookups (%d found): median %.1f µs, p99 %.1f µs, max %.1f µs\n",
                micros(openNs), count, found, micros(times[times.size() / 2]),
                micros(times[times.size() * 99 / 100]), micros(times.back()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() >= 4 && arguments[1] == u"make") {
        return make(arguments[2], arguments[3].toLongLong());
    }
    if (arguments.size() >= 4 && arguments[1] == u"lookup") {
        return lookup(arguments[2], arguments[3].toInt());
    }
    std::fputs("usage: quillory-bench-registry make FILE ROWS | lookup DB N\n", stderr);
    return 2;
}
