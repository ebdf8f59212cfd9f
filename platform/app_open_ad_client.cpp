/*
 * Turns advertising results into text: a name for the paid precision and a JSON object for the
 * response details.
 */
#include "platform/app_open_ad_client.h"

#include <nlohmann/json.hpp>

namespace platform {

const char* toString(PaidPrecision precision) {
    switch (precision) {
        case PaidPrecision::Unknown: return "Unknown";
        case PaidPrecision::Estimated: return "Estimated";
        case PaidPrecision::PublisherProvided: return "PublisherProvided";
        case PaidPrecision::Precise: return "Precise";
    }
    return "?";
}

// The library sorts object keys, so adapterClassName comes first; dump() throws on text that is
// not valid UTF-8.
std::string ResponseInfo::toString() const {
    return nlohmann::json{{"responseId", responseId}, {"adapterClassName", adapterClassName}}.dump();
}

}  // namespace platform
