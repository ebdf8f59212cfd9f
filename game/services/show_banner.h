#pragma once
// Shows the bottom banner and its backing strip on a screen when the device is
// online and ads are allowed; hides both when the screen closes. The network
// probe runs off the frame loop and its answer is applied on the main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/type_registry.h"

class ShowBanner : public eng::Component {
    TRAPLINE_COMPONENT(ShowBanner)
public:
    static eng::Ref<ShowBanner> instance;

    /// Shown exactly while the banner is meant to be shown.
    eng::Ref<eng::GameObject> panelBlack;

    void CheckBanner();
    /// Fetches `address`; `done(true)` on the main thread when it yields non-empty text.
    void IsConnected(const std::string& address, std::function<void(bool connected)> done);
    void CheckMask(bool flag);

    void onEnable() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

private:
    // Counts the screen's closings: an answer to a probe begun before the
    // screen last closed is dropped. Each other answer is applied as it comes.
    uint64_t probe_ = 0;
};
