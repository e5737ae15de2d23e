#pragma once

#include "platform/package_info.h"

namespace quillory::host {

// The version the build was configured with: project version "+" build number.
class PackageInfo : public platform::PackageInfo {
public:
    QCoro::Task<QString> version() override;
};

}  // namespace quillory::host
