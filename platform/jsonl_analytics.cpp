/*
 * Turns each event into one line of JSON and appends it to a file the constructor opens once,
 * while dependency checks are answered later through the delivery worker. The file mutex keeps
 * lines from different threads whole and stops the handle from closing in the middle of a write.
 */
#include "platform/jsonl_analytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace platform {

std::string eventLine(std::string_view name, const std::vector<EventParam>& params) {
    nlohmann::json pairs = nlohmann::json::array();
    for (const EventParam& p : params) {
        // Visiting the variant keeps the value's own type in the JSON: an integer 1200 is written
        // as 1200, a double as 1200.0.
        std::visit([&](const auto& v) { pairs.push_back(nlohmann::json::array({p.name, v})); }, p.value);
    }
    nlohmann::json line = nlohmann::json::object();
    line["name"] = name;
    line["params"] = std::move(pairs);
    // Replace, not throw, on bad UTF-8: an event must never stop the game.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonlAnalytics::JsonlAnalytics(const eng::Clock& clock, const std::filesystem::path& dataDir, bool available,
                               double checkLatency)
    : available_(available), checkLatency_(checkLatency), worker_(clock) {
    if (!available_) return;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path path = dataDir / "events.jsonl";
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) eng::log::error("Analytics: cannot open " + path.string());
}

JsonlAnalytics::~JsonlAnalytics() {
    // The worker may still be delivering a check whose handler logs an event.
    std::lock_guard lock(fileMutex_);
    if (file_) std::fclose(file_);
    // worker_ is destroyed after this body, so an event logged by a late delivery finds null here
    // and is dropped.
    file_ = nullptr;
}

void JsonlAnalytics::checkDependencies(DependencyDone done) {
    const DependencyStatus status = available_ ? DependencyStatus::Available : DependencyStatus::Unavailable;
    worker_.schedule(checkLatency_, [done = std::move(done), status](double) {
        if (done) done(status);
    });
}

void JsonlAnalytics::logEvent(std::string_view name, const std::vector<EventParam>& params) {
    if (!available_) return;
    // Built before locking, so the lock covers only the write and the flush.
    const std::string line = eventLine(name, params) + '\n';
    std::lock_guard lock(fileMutex_);
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace platform
