#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace quillory::platform {

class PackageInfo {
public:
    virtual ~PackageInfo() = default;
    // "X.Y.Z+BUILD"; throws when the platform cannot tell.
    virtual QCoro::Task<QString> version() = 0;
};

}  // namespace quillory::platform
