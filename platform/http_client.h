#pragma once
// The HTTP client behind AddressFetcher. It lives in a module of its own,
// loaded at the first network request: the TLS library it brings costs several
// milliseconds of every start, and most runs (headless ones always) never go online.
#include <memory>
#include <string>

namespace platform {

struct HttpAnswer {
    /// An answer came (any status); otherwise `error` says why not.
    bool answered = false;
    int status = 0;
    std::string body;
    /// The Retry-After header as sent; empty when absent.
    std::string retryAfter;
    std::string error;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    /// False for an origin the client cannot use.
    virtual bool valid() const = 0;
    /// Blocks until the answer, the timeout or stop().
    virtual HttpAnswer get(const std::string& path) = 0;
    /// Any thread: breaks off the request in flight.
    virtual void stop() = 0;
};

/// A client for "scheme://host[:port]" whose connect, read and write each give
/// up after `timeout` seconds; null when the module cannot be loaded (`error` says why).
std::unique_ptr<HttpClient> makeHttpClient(const std::string& origin, double timeout, std::string& error);

}  // namespace platform

/// The module's one entry point.
extern "C" platform::HttpClient* trapline_http_client(const char* origin, double timeout);
