#pragma once

#include "platform/url_opener.h"

namespace quillory::host {

// Opens web addresses in the desktop's default browser.
class UrlOpener : public platform::UrlOpener {
public:
    bool open(const QUrl& url) override;
};

}  // namespace quillory::host
