/*
 * Turns an invoice-registration check into a badge with a tone, a short status text and a tooltip
 * of one line per fact. registryBadge uses the registry's answer: toneOf gives the colour, and the
 * registration date is added for a registered number. checkDigitBadge is for a number checked
 * without registry data, so only its check digit decides.
 */
#include "registration_badge.h"

#include <QStringList>

namespace quillory::screen {

namespace {

// Month and day are zero-padded to two digits here, while longDate prints them unpadded (3, not
// 03), followed by 年, 月 and 日.
QString shortDate(QDate day) {
    return day.toString(QStringLiteral("yyyy/MM/dd"));
}

QString longDate(QDate day) {
    return QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day());
}

// The final Plain return is reached only by a status value that none of the cases name.
RegistrationBadge::Tone toneOf(registry::RegistrationStatus status) {
    switch (status) {
        case registry::RegistrationStatus::Registered:
            return RegistrationBadge::Tone::Good;
        case registry::RegistrationStatus::NotInData:
            return RegistrationBadge::Tone::Caution;
        case registry::RegistrationStatus::NotYetRegistered:
        case registry::RegistrationStatus::Cancelled:
        case registry::RegistrationStatus::Expired:
        case registry::RegistrationStatus::InvalidNumber:
            return RegistrationBadge::Tone::Bad;
    }
    return RegistrationBadge::Tone::Plain;
}

// The number, then what the registry keeps for it, a line each.
QString recordLines(const registry::RegistrationCheck& check) {
    QStringList lines{check.number};
    const std::optional<registry::Issuer>& issuer = check.issuer;
    if (!issuer || issuer->deleted) {
        return lines.join(u'\n');
    }
    const QString kind = registry::kindText(issuer->kind);
    if (!issuer->name.isEmpty()) {
        lines << (kind.isEmpty() ? issuer->name
                                 : issuer->name + QStringLiteral(" (") + kind + u')');
    }
    if (issuer->registered.isValid()) {
        lines << QStringLiteral("登録: ") + longDate(issuer->registered);
    }
    if (issuer->cancelled.isValid()) {
        lines << QStringLiteral("取消: ") + longDate(issuer->cancelled);
    }
    if (issuer->expired.isValid()) {
        lines << QStringLiteral("失効: ") + longDate(issuer->expired);
    }
    return lines.join(u'\n');
}

}  // namespace

RegistrationBadge registryBadge(const registry::RegistrationCheck& check) {
    RegistrationBadge badge;
    badge.number = check.number;
    badge.tone = toneOf(check.status);
    badge.text = registry::statusText(check.status);
    // The start date is appended only for a registered number whose registration date is valid.
    // Any other status shows its status text alone.
    if (check.status == registry::RegistrationStatus::Registered && check.issuer &&
        check.issuer->registered.isValid()) {
        badge.text +=
            QStringLiteral(" (") + shortDate(check.issuer->registered) + QStringLiteral("〜)");
    }
    badge.toolTip = recordLines(check);
    // An invalid number has no issuer data, so its tooltip explains the failed check digit below
    // the number.
    if (check.status == registry::RegistrationStatus::InvalidNumber) {
        badge.toolTip += QStringLiteral("\nチェックデジットが合いません");
    }
    return badge;
}

RegistrationBadge checkDigitBadge(const QString& number) {
    const bool holds = registry::passesCheckDigit(number);
    RegistrationBadge badge;
    badge.number = number;
    // A number that passes gets Plain rather than Good, because whether it is registered was never
    // checked. A number that fails gets the same text and tone as InvalidNumber from the registry
    // path.
    badge.tone = holds ? RegistrationBadge::Tone::Plain : RegistrationBadge::Tone::Bad;
    badge.text = holds ? QStringLiteral("チェックデジット正常")
                       : registry::statusText(registry::RegistrationStatus::InvalidNumber);
    badge.toolTip = number + (holds ? QStringLiteral("\n公表データが読み込まれていないため、"
                                                     "登録の有無は確かめていません")
                                    : QStringLiteral("\nチェックデジットが合いません"));
    return badge;
}

}  // namespace quillory::screen
