/*
 * Picks the name recorded with an event: the trimmed preference when it is not empty, else the
 * login name of the current user id, else $USER, else "unknown".
 */
#include "journal_person.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace quillory::journal {

QString systemAccountName() {
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r needs a buffer owned by the caller; any failure, a buffer too small included,
    // falls through to $USER.
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0') {
        return QString::fromLocal8Bit(found->pw_name);
    }
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QStringLiteral("unknown") : user;
}

QString recordedPerson(const std::optional<QString>& preference) {
    if (preference) {
        const QString name = preference->trimmed();
        if (!name.isEmpty()) {
            return name;
        }
    }
    return systemAccountName();
}

}  // namespace quillory::journal
