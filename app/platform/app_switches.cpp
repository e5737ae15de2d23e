/*
 * Defines the reading switches as constant key, label and default triples, and stores each as the
 * text "true" or "false" in the preferences, reading it back with the default as fallback.
 */
#include "app_switches.h"

#include "preference_keys.h"

namespace quillory::platform {

// A function-local static is built once, on first call, and returned by reference.
const AppSwitch& inferVendorSwitch() {
    static const AppSwitch kSwitch{preference_keys::inferVendorFromDocument(),
                                   QStringLiteral("書類から取引先を推定する"), true};
    return kSwitch;
}

const AppSwitch& ocrSwitch() {
    static const AppSwitch kSwitch{preference_keys::ocrScannedPdfs(),
                                   QStringLiteral("スキャンPDFを文字認識する"), true};
    return kSwitch;
}

QList<AppSwitch> appSwitches() {
    return {inferVendorSwitch(), ocrSwitch()};
}

QCoro::Task<bool> isSwitchedOn(platform::Preferences& preferences, AppSwitch appSwitch) {
    std::optional<QString> stored;
    try {
        // A read that throws a std::exception gives the default instead of failing the caller.
        stored = co_await preferences.read(appSwitch.key);
    } catch (const std::exception&) {
        co_return appSwitch.onByDefault;
    }
    if (stored == QStringLiteral("true")) {
        co_return true;
    }
    if (stored == QStringLiteral("false")) {
        co_return false;
    }
    // No stored value, and any text other than exactly "true" or "false" (such as "TRUE" or "1"),
    // gives the default.
    co_return appSwitch.onByDefault;
}

QCoro::Task<void> setSwitch(platform::Preferences& preferences, AppSwitch appSwitch, bool on) {
    co_await preferences.write(appSwitch.key,
                               on ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace quillory::platform
