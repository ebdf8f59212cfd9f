/*
 * Fetches text along two paths, chosen by the address prefix. Network requests are queued on
 * network_, where getHttp() makes a client, runs one blocking request and reports the result;
 * other addresses are read as files from a delivery_ task. The client in use is published in
 * active_ under activeMutex_, so another thread can stop it. The same mutex guards closing_, which
 * silences requests once destruction has begun.
 */
#include "platform/address_fetcher.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/http_client.h"

namespace platform {
namespace {

FetchResult readFile(const std::string& path) {
    FetchResult result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + path;
        return result;
    }
    std::ostringstream text;
    // For an empty file this sets a fail flag on the text stream, but str() still gives an empty
    // body and the read counts as ok.
    text << in.rdbuf();
    result.ok = true;
    result.body = text.str();
    return result;
}

// Accepts only a complete, finite, non-negative number: "120" gives 120, while a date, "12x" or
// "nan" gives -1, the same as an absent header.
double parseRetryAfter(const std::string& value) {
    if (value.empty()) return -1;
    char* end = nullptr;
    const double seconds = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0) return -1;
    return seconds;
}

}  // namespace

bool isHttpAddress(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

AddressFetcher::AddressFetcher(const eng::Clock& clock, double timeout)
    : clock_(clock), timeout_(timeout), delivery_(clock) {}

// Flag and stop share one lock, so a request either sees closing_ before it registers or is
// already registered and gets stopped.
AddressFetcher::~AddressFetcher() {
    std::lock_guard lock(activeMutex_);
    closing_ = true;
    if (active_) active_->stop();
}

void AddressFetcher::get(const std::string& address, Done done) {
    if (isHttpAddress(address)) {
        network_.post([this, address, done = std::move(done)] { getHttp(address, done); });
        return;
    }
    delivery_.schedule(0, [address, done = std::move(done)](double stamp) { done(readFile(address), stamp); });
}

void AddressFetcher::abortRequest() {
    std::lock_guard lock(activeMutex_);
    if (active_) active_->stop();
}

void AddressFetcher::getHttp(const std::string& address, const Done& done) {
    // "scheme://host[:port]" for the client, the rest is the path.
    const std::size_t hostStart = address.find("://") + 3;
    const std::size_t pathStart = address.find('/', hostStart);
    const std::string origin = address.substr(0, pathStart);
    const std::string path = pathStart == std::string::npos ? "/" : address.substr(pathStart);

    FetchResult result;
    std::unique_ptr<HttpClient> client = makeHttpClient(origin, timeout_, result.error);
    if (!client || !client->valid()) {
        // With no client, makeHttpClient() has already filled in the error.
        if (client) result.error = "bad address " + address;
        done(result, clock_.seconds());
        return;
    }
    {
        std::lock_guard lock(activeMutex_);
        if (closing_) return;  // the owner is going away: nobody to tell
        active_ = client.get();
    }
    const HttpAnswer answer = client->get(path);
    {
        // Unregistered under the lock before the client is destroyed on return, so no stop() can
        // reach a dead object.
        std::lock_guard lock(activeMutex_);
        active_ = nullptr;
        if (closing_) return;
    }
    if (!answer.answered) {
        result.error = answer.error;
    } else {
        result.httpStatus = answer.status;
        result.body = answer.body;
        result.retryAfter = parseRetryAfter(answer.retryAfter);
        result.ok = answer.status >= 200 && answer.status < 300;
        if (!result.ok) result.error = "HTTP status " + std::to_string(answer.status);
    }
    done(result, clock_.seconds());
}

}  // namespace platform
