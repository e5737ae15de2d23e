/*
 * Declares the host's interface for opening a QUrl, answering with a bool.
 */
#pragma once

#include <QUrl>

namespace quillory::platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl& url) = 0;
};

}  // namespace quillory::platform
