/*
 * Gives ad kinds and events fixed names and turns the data of one impression into JSON text.
 */
#include "platform/ad_mediation_client.h"

#include <nlohmann/json.hpp>

namespace platform {

const char* toString(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "Interstitial";
        case AdKind::RewardedVideo: return "RewardedVideo";
        case AdKind::Banner: return "Banner";
    }
    // Reached only by a value outside the enumerators; having no default lets compilers warn when
    // a new one is left out.
    return "?";
}

const char* toString(AdEvent event) {
    switch (event) {
        case AdEvent::Ready: return "Ready";
        case AdEvent::LoadFailed: return "LoadFailed";
        case AdEvent::Opened: return "Opened";
        case AdEvent::ShowSucceeded: return "ShowSucceeded";
        case AdEvent::ShowFailed: return "ShowFailed";
        case AdEvent::Clicked: return "Clicked";
        case AdEvent::Rewarded: return "Rewarded";
        case AdEvent::Closed: return "Closed";
        case AdEvent::Impression: return "Impression";
    }
    return "?";
}

std::string ImpressionData::allData() const {
    // Pairs that all start with a string make a JSON object, with revenue kept as a number.
    const nlohmann::json record = {{"adNetwork", adNetwork}, {"adUnit", adUnit},   {"placement", placement},
                                   {"precision", precision}, {"revenue", revenue}};
    // Without an indent argument the text is a single line; dump throws on strings that are not
    // valid UTF-8.
    return record.dump();
}

}  // namespace platform
