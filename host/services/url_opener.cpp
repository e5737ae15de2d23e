/*
 * Hands the address to QDesktopServices and reports whether the desktop opened it.
 */
#include "url_opener.h"

#include <QDesktopServices>

namespace quillory::host {

bool UrlOpener::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

}  // namespace quillory::host
