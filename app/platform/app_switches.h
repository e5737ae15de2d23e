#pragma once
// The switches of the settings page that change how receipts are read, kept in the
// preferences as "true" or "false".

#include "platform/preferences.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace quillory::platform {

struct AppSwitch {
    QString key;
    QString label;
    bool onByDefault = true;
};

// Guesses the vendor from the document: the learned registration numbers and the issuer.
const AppSwitch& inferVendorSwitch();

// Recognises the text of PDFs without a text layer (scans and photos) with OCR.
const AppSwitch& ocrSwitch();

// Every switch, in the order the settings page shows them.
QList<AppSwitch> appSwitches();

// Whether `appSwitch` is on: its stored value, or its default when none is stored or the
// store can't be read.
QCoro::Task<bool> isSwitchedOn(platform::Preferences& preferences, AppSwitch appSwitch);

// Stores the switch's new position.
QCoro::Task<void> setSwitch(platform::Preferences& preferences, AppSwitch appSwitch, bool on);

}  // namespace quillory::platform
