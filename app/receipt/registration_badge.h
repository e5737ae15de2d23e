#pragma once
// The short badge the form shows for one registration number of the document: its status on
// the receipt's day as the registry tells it, or without a registry only whether its check
// digit holds.

#include "registry/registry_database.h"

#include <QString>

namespace quillory::screen {

struct RegistrationBadge {
    // How the badge is coloured: registered; worth a look (not in the data); wrong for a
    // qualified invoice (not yet registered, cancelled, expired, a bad number); no verdict.
    enum class Tone { Good, Caution, Bad, Plain };
    QString number;
    QString text;
    QString toolTip;
    Tone tone = Tone::Plain;
    friend bool operator==(const RegistrationBadge&, const RegistrationBadge&) = default;
};

// The registry's answer: "登録あり (2023/10/01〜)", "登録前", "取消済み", "失効",
// "公表データにない" or "番号の誤り", with the registered name and dates in the tooltip.
RegistrationBadge registryBadge(const registry::RegistrationCheck& check);

// Without a registry: "チェックデジット正常", or "番号の誤り" when the check digit fails.
RegistrationBadge checkDigitBadge(const QString& number);

}  // namespace quillory::screen
