#pragma once
// Remote settings read from an http(s):// address or from a file. The
// resource is one JSON object of key -> text or number. An HTTP 429 answer
// throttles fetching for its Retry-After seconds (an hour without one).
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "engine/core/clock.h"
#include "platform/address_fetcher.h"
#include "platform/remote_settings_client.h"

namespace platform {

/// Reads an answer: one JSON object whose values are text, numbers or booleans
/// (numbers and booleans kept as their JSON text). False, with `error` saying
/// why, for anything else (a key given twice included).
bool parseRemoteValues(const std::string& body, std::map<std::string, std::string, std::less<>>& out,
                       std::string& error);

class HttpRemoteSettings final : public RemoteSettingsClient {
public:
    /// `timeout`: seconds before a network fetch gives up.
    HttpRemoteSettings(const eng::Clock& clock, std::string address, double timeout);

    void fetch(double cacheAge, FetchDone done) override;
    bool activate() override;
    std::string value(std::string_view key) const override;
    FetchInfo info() const override;
    void cancelFetches() override;
    void pump() override { fetcher_.pump(); }

private:
    void finish(std::uint64_t id, const FetchResult& result, const FetchDone& done);
    void settle(LastFetchStatus status);

    const eng::Clock& clock_;
    const std::string address_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> fetched_;
    std::map<std::string, std::string, std::less<>> active_;
    bool unactivated_ = false;
    FetchInfo info_;
    LastFetchStatus settled_ = LastFetchStatus::NoFetchYet;
    int inFlight_ = 0;
    std::uint64_t nextId_ = 0;
    std::uint64_t cancelledUpTo_ = 0;
    // Last: its threads stop before the state above goes away.
    AddressFetcher fetcher_;
};

}  // namespace platform
