// The HTTP client over cpp-httplib (with TLS), built as a module that
// platform/http_client.cpp loads at the first network request.
#include <httplib.h>

#include "platform/http_client.h"

namespace {

// Adapts the httplib client to the HttpClient interface, copying each answer into a plain
// HttpAnswer so that no httplib type crosses the module boundary.
class Client final : public platform::HttpClient {
public:
    Client(const std::string& origin, double timeout) : client_(origin) {
        // Splits the timeout into seconds and microseconds: 2.5 becomes 2 and 500000. Each phase
        // gets the full limit, so a whole request can take longer than timeout.
        const auto whole = static_cast<time_t>(timeout);
        const auto micros = static_cast<time_t>((timeout - static_cast<double>(whole)) * 1e6);
        client_.set_connection_timeout(whole, micros);
        client_.set_read_timeout(whole, micros);
        client_.set_write_timeout(whole, micros);
    }
    bool valid() const override { return client_.is_valid(); }
    platform::HttpAnswer get(const std::string& path) override {
        platform::HttpAnswer a;
        httplib::Result answer = client_.Get(path);
        // Empty only when no response arrived; a 404 still counts as answered.
        if (!answer) {
            a.error = httplib::to_string(answer.error());
            return a;
        }
        a.answered = true;
        a.status = answer->status;
        a.body = answer->body;
        a.retryAfter = answer->get_header_value("Retry-After");
        return a;
    }
    void stop() override { client_.stop(); }

private:
    httplib::Client client_;
};

}  // namespace

// C linkage and default visibility keep the plain name findable by dlsym(). The caller owns the
// returned client.
extern "C" __attribute__((visibility("default"))) platform::HttpClient* trapline_http_client(const char* origin, double timeout) {
    return new Client(origin, timeout);
}
