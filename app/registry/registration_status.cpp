#include "registration_status.h"

namespace quillory::registry {

QString kindText(IssuerKind kind) {
    switch (kind) {
        case IssuerKind::Individual:
            return QStringLiteral("個人");
        case IssuerKind::Corporation:
            return QStringLiteral("法人");
        case IssuerKind::Association:
            return QStringLiteral("人格のない社団等");
        case IssuerKind::Unknown:
            break;
    }
    return QString();
}

QString statusText(RegistrationStatus status) {
    switch (status) {
        case RegistrationStatus::Registered:
            return QStringLiteral("登録あり");
        case RegistrationStatus::NotYetRegistered:
            return QStringLiteral("登録前");
        case RegistrationStatus::Cancelled:
            return QStringLiteral("取消済み");
        case RegistrationStatus::Expired:
            return QStringLiteral("失効");
        case RegistrationStatus::NotInData:
            return QStringLiteral("公表データにない");
        case RegistrationStatus::InvalidNumber:
            break;
    }
    return QStringLiteral("番号の誤り");
}

bool isRegistrationNumber(QStringView number) {
    if (number.size() != 14 || number.front() != u'T') {
        return false;
    }
    for (const QChar c : number.mid(1)) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

bool passesCheckDigit(QStringView number) {
    if (!isRegistrationNumber(number)) {
        return false;
    }
    // check = 9 − (Σ Pn·Qn mod 9), Pn the n-th digit of the twelve after the check digit
    // counted from the right, Qn 1 for odd n and 2 for even n.
    int sum = 0;
    for (int n = 1; n <= 12; ++n) {
        const int digit = number[14 - n].unicode() - u'0';
        sum += digit * (n % 2 == 1 ? 1 : 2);
    }
    return number[1].unicode() - u'0' == 9 - sum % 9;
}

RegistrationStatus statusOn(const std::optional<Issuer>& issuer, QStringView number, QDate day) {
    if (!issuer || issuer->deleted) {
        return passesCheckDigit(number) ? RegistrationStatus::NotInData
                                        : RegistrationStatus::InvalidNumber;
    }
    // Cancellation and expiry take effect on their own day; a cancellation reported beside an
    // expiry is the stronger statement, so it wins when both have happened.
    if (issuer->cancelled.isValid() && issuer->cancelled <= day) {
        return RegistrationStatus::Cancelled;
    }
    if (issuer->expired.isValid() && issuer->expired <= day) {
        return RegistrationStatus::Expired;
    }
    if (!issuer->registered.isValid() || issuer->registered > day) {
        return RegistrationStatus::NotYetRegistered;
    }
    return RegistrationStatus::Registered;
}

}  // namespace quillory::registry
