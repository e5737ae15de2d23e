/*
 * Tests the functions that judge a registration number against the issuer data on a given day:
 * statusOn, the number shape and check-digit functions, and the status texts. statusOn takes the
 * issuer found for the number, if any, the number as typed and the day to judge. The tables show
 * which field decides each status, and that data for the number overrides a failing check digit.
 * The check-digit function is only exercised on numbers whose shape passes or fails in known ways.
 */
#include "registry/registration_status.h"

#include <gtest/gtest.h>

using namespace quillory::registry;

namespace {

// A short form so the tables below read as (year, month, day).
QDate day(int y, int m, int d) {
    return QDate(y, m, d);
}

TEST(RegistrationStatus, statusOnADay) {
    Issuer cancelled{.number = QStringLiteral("T6900000012345"),
                     .registered = day(2023, 10, 1),
                     .cancelled = day(2025, 1, 15)};
    Issuer expired{.number = QStringLiteral("T8900000067890"),
                   .registered = day(2023, 10, 1),
                   .expired = day(2025, 4, 1)};
    Issuer deleted{.number = QStringLiteral("T8800000054321"),
                   .registered = day(2023, 10, 1),
                   .deleted = true};
    Issuer noDate{.number = QStringLiteral("T6900000012345")};
    // Individuals' numbers need not pass the check digit: in the data, such a number is fine.
    Issuer badDigit{.number = QStringLiteral("T1234567890123"), .registered = day(2023, 10, 1)};
    struct Case {
        const char* name;
        std::optional<Issuer> issuer;
        QString number;
        QDate on;
        RegistrationStatus expected;
    };
    const QString good = QStringLiteral("T6900000012345");
    // Boundaries are inclusive on the new status: the registration day is already Registered, and
    // the cancellation or expiry day is already Cancelled or Expired. A missing registration date
    // reads as NotYetRegistered whatever the day. A deleted issuer reads as NotInData, the same as
    // no issuer at all.
    const Case cases[] = {
        {"the day before registration", cancelled, good, day(2023, 9, 30),
         RegistrationStatus::NotYetRegistered},
        {"the day of registration", cancelled, good, day(2023, 10, 1),
         RegistrationStatus::Registered},
        {"the day before cancellation", cancelled, good, day(2025, 1, 14),
         RegistrationStatus::Registered},
        {"the day of cancellation", cancelled, good, day(2025, 1, 15),
         RegistrationStatus::Cancelled},
        {"the day before expiry", expired, expired.number, day(2025, 3, 31),
         RegistrationStatus::Registered},
        {"the day of expiry", expired, expired.number, day(2025, 4, 1),
         RegistrationStatus::Expired},
        {"long after expiry", expired, expired.number, day(2030, 1, 1),
         RegistrationStatus::Expired},
        {"no registration date", noDate, good, day(2025, 1, 1),
         RegistrationStatus::NotYetRegistered},
        {"deleted from the data", deleted, deleted.number, day(2025, 1, 1),
         RegistrationStatus::NotInData},
        {"not in the data", std::nullopt, good, day(2025, 1, 1), RegistrationStatus::NotInData},
        {"not in the data, check digit fails", std::nullopt, QStringLiteral("T1234567890123"),
         day(2025, 1, 1), RegistrationStatus::InvalidNumber},
        {"in the data, check digit fails", badDigit, badDigit.number, day(2025, 1, 1),
         RegistrationStatus::Registered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(statusOn(c.issuer, c.number, c.on), c.expected);
    }
}

TEST(RegistrationStatus, checkDigitAndNumberShape) {
    struct Case {
        const char* number;
        bool shape;
        bool check;
    };
    // The shape is an uppercase T followed by exactly 13 digits, so a missing T, 12 or 14 digits,
    // a lowercase t or an empty string all fail. In this table, a failed shape always comes with a
    // failed check. Some well-shaped numbers still fail the check.
    const Case cases[] = {
        {"T6900000012345", true, true},
        {"T8800000054321", true, true},
        {"T1000020012131", true, true},
        {"T9011101097073", true, true},
        {"T8040001999011", true, false},
        {"T5900000012345", true, false},
        {"6900000012345", false, false},
        {"T690000001234", false, false},
        {"T69000000123450", false, false},
        {"t6900000012345", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QString number = QString::fromLatin1(c.number);
        EXPECT_EQ(isRegistrationNumber(number), c.shape);
        EXPECT_EQ(passesCheckDigit(number), c.check);
    }
}

TEST(RegistrationStatus, textsShownToTheUser) {
    // The texts are compared exactly, so any change in wording shown to the user has to be made
    // here too.
    EXPECT_EQ(statusText(RegistrationStatus::Registered), QStringLiteral("登録あり"));
    EXPECT_EQ(statusText(RegistrationStatus::NotYetRegistered), QStringLiteral("登録前"));
    EXPECT_EQ(statusText(RegistrationStatus::Cancelled), QStringLiteral("取消済み"));
    EXPECT_EQ(statusText(RegistrationStatus::Expired), QStringLiteral("失効"));
    EXPECT_EQ(statusText(RegistrationStatus::NotInData), QStringLiteral("公表データにない"));
    EXPECT_EQ(statusText(RegistrationStatus::InvalidNumber), QStringLiteral("番号の誤り"));
}

}  // namespace
