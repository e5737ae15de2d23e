/*
 * Returns the version fixed into the build as one string constant, with no lookup at run time.
 */
#include "package_info.h"

namespace quillory::host {

QCoro::Task<QString> PackageInfo::version() {
    co_return QStringLiteral(QUILLORY_VERSION "+" QUILLORY_BUILD_NUMBER);
}

}  // namespace quillory::host
