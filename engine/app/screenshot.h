#pragma once
// Screenshots: the current frame drawn with the software renderer at the
// screen size and written as a PNG, in a window or headless alike.
#include <string>

namespace eng {

class World;

/// Draws the current frame and writes it to `path` (folders made as needed);
/// false (and a log line) when it cannot.
bool saveScreenshot(World& world, const std::string& path);

}  // namespace eng
