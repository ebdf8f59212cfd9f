#pragma once
// The command line of the trapline binary.
#include <string>
#include <vector>

#include "engine/core/boot.h"

namespace app {

struct ParseResult {
    eng::BootOptions options;
    bool showHelp = false;
    std::string error;  // non-empty: bad command line
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string helpText();
/// $XDG_DATA_HOME/trapline, else ~/.local/share/trapline, else ./trapline-data.
std::string defaultDataDir();

}  // namespace app
