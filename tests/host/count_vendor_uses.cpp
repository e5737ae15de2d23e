// A second instance of the app's vendor counting, for the test of two processes sharing one
// configuration: count_vendor_uses CONFIG VENDOR N counts N uses of VENDOR in CONFIG through
// the real preferences store, each one as a filing does (re-read, change, write under the
// lock). Exit status 0 when every count was stored.
#include "platform/preference_keys.h"
#include "reading/vendor_history.h"
#include "run_async.h"
#include "services/clock.h"
#include "services/preferences.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fputs("usage: count_vendor_uses CONFIG VENDOR N\n", stderr);
        return 2;
    }
    quillory::host::Preferences preferences(arguments[1]);
    const quillory::host::Clock clock;
    const QString vendor = arguments[2];
    const int uses = arguments[3].toInt();
    try {
        for (int n = 0; n < uses; ++n) {
            const quillory::platform::LocalDateTime now = clock.now();
            const quillory::platform::Preferences::Change change =
                [&](const std::optional<QString>& stored) {
                    const quillory::reading::StoredHistoryChange made =
                        quillory::reading::withVendorUse(stored, vendor, now);
                    quillory::platform::PreferenceChange result;
                    result.keepOldAside = made.unreadable;
                    if (made.history) {
                        result.value = made.history->text();
                    }
                    return result;
                };
            quillory::test::runAsync(
                preferences.update(quillory::platform::preference_keys::vendorHistory(), change));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
