#pragma once
// A component that writes every moment it receives into a shared journal,
// so tests can compare the order of moments with a table.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace test {

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    void clear() { lines.clear(); }
};

class Recorder : public eng::Component {
    TRAPLINE_COMPONENT(Recorder)
public:
    Journal* journal = nullptr;
    std::string label;
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void fixedUpdate() override { note("fixed"); }
    void onDestroy() override { note("destroy"); }
    void Ping() { note("ping"); }

private:
    void note(const char* what) {
        if (journal) journal->add(label + ":" + what);
    }
};

}  // namespace test
