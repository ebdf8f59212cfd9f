#pragma once
// The analytics client: a dependency check at start, then named events with
// typed parameters kept in the order given.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

enum class DependencyStatus { Available, Unavailable };

struct EventParam {
    using Value = std::variant<std::string, std::int64_t, double>;
    EventParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    EventParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    EventParam(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
    EventParam(std::string n, int v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
    EventParam(std::string n, double v) : name(std::move(n)), value(v) {}
    std::string name;
    Value value;
};

class AnalyticsClient {
public:
    /// Runs on the client's worker thread.
    using DependencyDone = std::function<void(DependencyStatus)>;
    virtual ~AnalyticsClient() = default;
    /// Asynchronous; the answer may be Unavailable.
    virtual void checkDependencies(DependencyDone done) = 0;
    /// Any thread.
    virtual void logEvent(std::string_view name, const std::vector<EventParam>& params = {}) = 0;
    /// The client's predefined event for an app start.
    virtual void logAppOpen() = 0;
    /// Main thread, once a frame.
    virtual void pump() = 0;
};

const char* toString(DependencyStatus status);

}  // namespace platform
