#pragma once
// Whether the app is in the foreground. A window that loses focus or is
// minimised sends it to the background, as a phone does with an app; the
// headless input script does the same with "FRAME background SECONDS".
#include <functional>
#include <vector>

#include "engine/core/system.h"

namespace eng {

class World;

class AppLifecycle : public System {
public:
    /// `background` is true when the app went to the background, false when it returned.
    using Listener = std::function<void(bool background)>;

    int addListener(Listener listener);
    void removeListener(int id);
    bool inBackground() const { return background_; }
    /// Tells the listeners of a change (a repeat of the current state tells nobody).
    void setBackground(bool background);

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int next_ = 1;
    bool background_ = false;
};

AppLifecycle& installAppLifecycle(World& world);

}  // namespace eng
