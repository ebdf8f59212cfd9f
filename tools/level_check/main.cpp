// level_check: builds every level in content/levels and reports each
// violation of the rules on level data, one line each (exit code 1 if any),
// then which kinds and level pieces the levels use and which none does.
//   level_check [--content DIR]
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "engine/core/boot.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/core/level_check.h"
#include "game/core/level_coverage.h"

int main(int argc, char** argv) {
    std::filesystem::path content = eng::defaultContentDir();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else {
            std::cerr << "usage: level_check [--content DIR]\n";
            return 2;
        }
    }
    std::mt19937_64 rng(std::random_device{}());
    const auto data = std::filesystem::temp_directory_path() / ("trapline-level-check-" + std::to_string(rng()));
    int code = 0;
    {
        eng::KeyValueStore store;  // in memory: the checker keeps nothing
        eng::KeyValueStore::setCurrent(&store);
        eng::VirtualClock clock;
        eng::World world(clock);
        world.assets().contentDir = content;
        eng::BootOptions options;
        options.headless = true;
        options.dataDir = data;
        try {
            eng::boot::runHooks(world, options);
            const auto violations = level_check::checkAll(world);
            for (const auto& v : violations) std::cout << level_check::format(v) << "\n";
            if (violations.empty()) std::cout << "levels: all good\n";
            std::cout << level_check::formatCoverage(level_check::coverageOf(world, content / "levels"));
            code = violations.empty() ? 0 : 1;
        } catch (const std::exception& e) {
            std::cerr << "level_check: " << e.what() << "\n";
            code = 1;
        }
        eng::KeyValueStore::setCurrent(nullptr);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return code;
}
