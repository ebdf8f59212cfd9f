/*
 * Fetches a flat JSON object of settings and keeps it in two stages: a successful fetch fills
 * fetched_, and activate() copies that to active_, which value() reads. fetch() answers from the
 * throttle or cache state where it can, and otherwise sends a numbered request that ends in
 * finish(). mutex_ guards the maps, counters and status, and completion handlers run without it.
 */
#include "platform/http_remote_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_read.h"
#include "engine/core/log.h"

namespace platform {
namespace {

// Without a Retry-After, a throttled client waits an hour.
constexpr double kDefaultThrottle = 3600;
constexpr int kTooManyRequests = 429;

}  // namespace

// Works on one level only: nested objects, arrays and null are refused. A refusal midway leaves
// out partly filled, so finish() passes a local map and keeps fetched_ intact.
bool parseRemoteValues(const std::string& body, std::map<std::string, std::string, std::less<>>& out,
                       std::string& error) {
    nlohmann::json doc;
    try {
        // Only the place in the answer, never its text.
        doc = eng::parseJson(body, "the answer", /*quote=*/false);
    } catch (const eng::JsonReadError& e) {
        error = e.what();
        return false;
    }
    if (!doc.is_object()) {
        error = "the answer is not a JSON object";
        return false;
    }
    out.clear();
    for (const auto& [key, v] : doc.items()) {
        if (v.is_string()) {
            out[key] = v.get<std::string>();
        } else if (v.is_number() || v.is_boolean()) {
            // Stored as JSON text, so true becomes "true" and 12 becomes "12".
            out[key] = v.dump();
        } else {
            error = "the value of \"" + key + "\" is not text or a number";
            return false;
        }
    }
    return true;
}

HttpRemoteSettings::HttpRemoteSettings(const eng::Clock& clock, std::string address, double timeout)
    : clock_(clock), address_(std::move(address)), fetcher_(clock, timeout) {}

void HttpRemoteSettings::fetch(double cacheAge, FetchDone done) {
    std::unique_lock lock(mutex_);
    const std::uint64_t id = ++nextId_;
    const double now = clock_.unixSeconds();
    // Answered without asking the source again; still delivered later, like every outcome.
    if (settled_ == LastFetchStatus::Throttled && now < info_.throttledUntil) {
        fetcher_.delivery().schedule(0, [done](double) {
            if (done) done(FetchOutcome::Failed);
        });
        return;
    }
    // With a success at 1000 and a cacheAge of 600, a call at 1500 is answered here and one at
    // 1600 goes to the source. A negative lastSuccess means there was none yet.
    if (info_.lastSuccess >= 0 && now - info_.lastSuccess < cacheAge) {
        fetcher_.delivery().schedule(0, [done](double) {
            if (done) done(FetchOutcome::Completed);
        });
        return;
    }
    ++inFlight_;
    info_.status = LastFetchStatus::Pending;
    // Released before the hand-over, because finish() locks the same mutex.
    lock.unlock();
    fetcher_.get(address_, [this, id, done](const FetchResult& result, double) { finish(id, result, done); });
}

// The caller must hold mutex_. If one of two requests succeeds, settled_ becomes Success but the
// visible status stays Pending until the other ends.
void HttpRemoteSettings::settle(LastFetchStatus status) {
    settled_ = status;
    info_.status = inFlight_ > 0 ? LastFetchStatus::Pending : settled_;
}

void HttpRemoteSettings::finish(std::uint64_t id, const FetchResult& result, const FetchDone& done) {
    FetchOutcome outcome = FetchOutcome::Failed;
    std::string problem;
    {
        std::lock_guard lock(mutex_);
        --inFlight_;
        std::map<std::string, std::string, std::less<>> values;
        if (id <= cancelledUpTo_) {
            outcome = FetchOutcome::Cancelled;
            // A cancelled request keeps the last settled outcome and only refreshes the visible
            // status, as one request fewer is in flight.
            settle(settled_);
        } else if (result.httpStatus == kTooManyRequests) {
            // A Retry-After of 120 blocks fetches for 120 seconds, and an absent or unreadable one
            // (-1) for 3600. The problem text stays empty, so throttling logs no warning.
            info_.throttledUntil =
                clock_.unixSeconds() + (result.retryAfter >= 0 ? result.retryAfter : kDefaultThrottle);
            settle(LastFetchStatus::Throttled);
        } else if (!result.ok) {
            problem = result.error;
            settle(LastFetchStatus::Failure);
        } else if (!parseRemoteValues(result.body, values, problem)) {
            settle(LastFetchStatus::Failure);
        } else {
            fetched_ = std::move(values);
            unactivated_ = true;
            info_.lastSuccess = clock_.unixSeconds();
            settle(LastFetchStatus::Success);
            outcome = FetchOutcome::Completed;
        }
    }
    if (!problem.empty()) eng::log::warning("Remote settings from " + address_ + ": " + problem);
    // Called after the lock is released, so the handler may call activate() or fetch() on this
    // object.
    if (done) done(outcome);
}

// Returns true once per batch of fetched values; until another fetch succeeds, further calls
// return false and change nothing.
bool HttpRemoteSettings::activate() {
    std::lock_guard lock(mutex_);
    if (!unactivated_) return false;
    active_ = fetched_;
    unactivated_ = false;
    return true;
}

// An unknown key gives an empty string, just like a key whose value is empty.
std::string HttpRemoteSettings::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = active_.find(key);
    return it == active_.end() ? std::string() : it->second;
}

FetchInfo HttpRemoteSettings::info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

void HttpRemoteSettings::cancelFetches() {
    {
        std::lock_guard lock(mutex_);
        // Marks every number given out so far: at 3, requests 1 to 3 end as Cancelled, even those
        // still queued, and 4 is unaffected. This precedes the abort so that the broken-off
        // request is not recorded as a Failure.
        cancelledUpTo_ = nextId_;
    }
    fetcher_.abortRequest();
}

}  // namespace platform
