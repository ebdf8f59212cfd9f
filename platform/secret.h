#pragma once
// A value that must never reach a log, a summary or the screen. It has no
// stream operator and no implicit conversion: only reveal() hands it out, to
// the one client that needs it.
#include <string>
#include <utility>

namespace platform {

class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : value_(std::move(value)) {}
    /// The clear value; pass it straight to the service, never to text output.
    const std::string& reveal() const { return value_; }
    bool empty() const { return value_.empty(); }
    /// What any text output shows instead of the value.
    static constexpr const char* kRedacted = "<redacted>";

private:
    std::string value_;
};

}  // namespace platform
