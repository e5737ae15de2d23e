#pragma once
// Who an event is recorded for: the name set once in the settings, else the system account.

#include <QString>
#include <optional>

namespace quillory::journal {

// The preference key of the person's name: "担当者".
inline constexpr char16_t personPreferenceKey[] = u"担当者";

// The login name of the account running the app (getpwuid, else $USER, else "unknown").
QString systemAccountName();

// `preference` when it holds a name (trimmed, not empty), else the system account.
QString recordedPerson(const std::optional<QString>& preference);

}  // namespace quillory::journal
