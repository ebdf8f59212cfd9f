// Puts audio and the link handler into every world the program builds.
#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/audio/link_handler.h"
#include "engine/core/boot.h"
#include "engine/core/world.h"

namespace eng {
namespace {

const bool kBooted = [] {
    boot::addHook(30, "audio", [](World& world, const BootOptions& options) {
        if (!world.system<AudioSystem>())
            world.addSystem(std::make_unique<AudioSystem>(world, options.headless ? AudioBackend::Silent : AudioBackend::Mixer));
        if (!world.system<LinkHandler>()) world.addSystem(std::make_unique<LinkHandler>(options.headless));
    });
    boot::addSummaryField([](World& world, nlohmann::json& j) {
        if (auto* links = world.system<LinkHandler>()) j["openedUrls"] = links->opened();
        if (auto* audio = world.system<AudioSystem>()) {
            // The count, and the last plays with what a reviewer asks of them.
            const auto& all = audio->plays();
            nlohmann::json last = nlohmann::json::array();
            for (size_t i = all.size() > 20 ? all.size() - 20 : 0; i < all.size(); ++i)
                last.push_back({{"source", all[i].sourceName}, {"clip", all[i].clip}, {"loop", all[i].loop},
                                {"muted", all[i].muted}, {"playing", all[i].playing()}});
            j["soundPlays"] = all.size();
            j["lastSounds"] = std::move(last);
        }
    });
    return true;
}();

}  // namespace
}  // namespace eng
