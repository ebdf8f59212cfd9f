/*
 * Lets a link out only when its scheme is on a short list, and records it only once SDL accepted
 * it or, headless, straight after the check.
 */
#include "engine/audio/link_handler.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/log.h"

namespace eng {

bool LinkHandler::acceptable(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme;
    // Lower-cased first, so "HTTPS:" passes as "https"; the unsigned cast keeps tolower defined
    // for bytes above 0x7f.
    for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https" && scheme != "market" && scheme != "itms-apps" && scheme != "itms-appss")
        return false;
    if (url.size() == colon + 1) return false;
    // Unsigned, so UTF-8 bytes from 0x80 up pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool LinkHandler::open(const std::string& url) {
    if (!acceptable(url)) {
        log::warning("Refusing to open the link '" + url + "': not a web or store address");
        return false;
    }
    log::info("Open URL: " + url);
    if (!headless_ && SDL_OpenURL(url.c_str()) != 0) {
        log::error("Cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    opened_.push_back(url);
    return true;
}

}  // namespace eng
