/*
 * Turns any exception into text for the user, taking an Error's own QString before decoding what()
 * as UTF-8.
 */
#include "errors.h"

namespace quillory::platform {

QString errorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error)) {
        return own->message();
    }
    return QString::fromUtf8(error.what());
}

}  // namespace quillory::platform
