#pragma once
// Opens web and store links in the system's browser. The URL goes to SDL's URL
// opener as one argument, never through a shell; headless runs only log it
// ("Open URL: ...") and keep it for the run's summary.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"

namespace eng {

class LinkHandler : public System {
public:
    explicit LinkHandler(bool headless) : headless_(headless) {}

    /// Opens `url`; false (and a log line) when it is refused or the opener fails.
    bool open(const std::string& url);
    /// URLs opened so far (headless and windowed alike), oldest first.
    const std::vector<std::string>& opened() const { return opened_; }

    /// A link we open: http, https, or a store scheme (market, itms-apps, itms-appss),
    /// with no spaces or control characters.
    static bool acceptable(std::string_view url);

private:
    bool headless_;
    std::vector<std::string> opened_;
};

}  // namespace eng
