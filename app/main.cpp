/*
 * Turns the command line into an exit code: 2 for a bad option, 0 after the help text, otherwise
 * whatever the run returns.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "trapline: " << parsed.error << "\n";
        return 2;
    }
    if (parsed.showHelp) {
        std::cout << app::helpText();
        return 0;
    }
    return app::run(parsed.options, std::cout, std::cerr);
}
