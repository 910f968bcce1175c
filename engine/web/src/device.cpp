/*
 * Gives the language code that the browser reports, or "en" when it reports none.
 */
#include "engine/web/device.h"

#include "browser.h"

namespace engine::web {

std::string BrowserDevice::language_code() const {
    char code[16] = {};
    qw_language(code, sizeof code);
    return code[0] ? std::string(code) : std::string("en");
}

}  // namespace engine::web
