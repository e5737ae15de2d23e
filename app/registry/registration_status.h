#pragma once
// What the registry says about a registration number on a given day.

#include "issuer.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace quillory::registry {

enum class RegistrationStatus {
    Registered,  // 登録あり: registered on or before the day, not cancelled or expired by it
    NotYetRegistered,  // 登録前: the registration starts after the day
    Cancelled,         // 取消済み
    Expired,           // 失効
    NotInData,         // 公表データにない
    InvalidNumber,     // 番号の誤り: not in the data, and its check digit fails
};

// The status as shown to the user: "登録あり", "登録前", "取消済み", "失効", "公表データにない",
// "番号の誤り".
QString statusText(RegistrationStatus status);

// True when `number` is "T" and 13 ASCII digits (whatever its check digit).
bool isRegistrationNumber(QStringView number);

// True when the 13 digits after "T" pass the corporate-number check digit. Numbers of
// individuals need not pass it, so a failure alone never makes a number wrong.
bool passesCheckDigit(QStringView number);

// The status of `number` on `day`, given what the registry holds for it (nullopt: nothing).
// A deleted record counts as not in the data. A number that is in the data is never
// 番号の誤り, whatever its check digit.
RegistrationStatus statusOn(const std::optional<Issuer>& issuer, QStringView number, QDate day);

}  // namespace quillory::registry
