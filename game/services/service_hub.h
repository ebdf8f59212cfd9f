#pragma once
// The platform's service clients of one world, and the app's background state.
// The game's service components find it with ServiceHub::of(world). Once a
// frame, before the main-thread queue is drained, it pumps the clients; in a
// headless run it first plays out the full-screen ad or form that is up, on
// the virtual clock, as the overlay's own loop would while the game's frames
// are suspended.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "platform/fullscreen_presenter.h"
#include "platform/headless_presenter.h"
#include "platform/platform_services.h"
#include "platform/service_settings.h"

namespace eng {
class Component;
class GameObject;
class World;
}  // namespace eng

class ServiceHub : public eng::System {
public:
    /// `presenter` null: a headless presenter on the world's clock. `dataDir`
    /// receives events.jsonl and consent.json.
    ServiceHub(eng::World& world, const platform::ServiceSettings& settings, const std::filesystem::path& dataDir,
               std::unique_ptr<platform::FullscreenPresenter> presenter = nullptr);
    ~ServiceHub() override;

    /// The hub of `world`, or null when the world runs without services.
    static ServiceHub* of(const eng::World& world);

    platform::PlatformServices& services() { return *services_; }
    const platform::ServiceSettings& settings() const { return services_->settings(); }
    platform::FullscreenPresenter& presenter() { return *presenter_; }

    /// The app went to the background (true) or came back (false). The world's
    /// eng::AppLifecycle, when it has one, tells the hub; full-screen ads do too.
    void setAppPaused(bool paused);
    bool appPaused() const { return paused_; }
    /// `listener` hears every pause and resume while `owner` exists.
    void onAppPause(eng::Component& owner, std::function<void(bool paused)> listener);
    /// The app stays in the background for `seconds` of clock time, then returns
    /// (through the app's lifecycle when the world has one).
    void spendInBackground(double seconds);
    /// Closes the full-screen ad or form on screen now, or, when none is, the
    /// next one as soon as it shows (the player dismisses it at once).
    void closePresentation();

    /// Full-screen ads and forms shown so far, by kind.
    int shown(platform::PresentationKind kind) const;

    void beginFrame(eng::World& world) override;

private:
    void count(platform::PresentationKind kind) { ++shown_[kind]; }
    void countForm(platform::PresentationKind kind) {
        if (!platform::sendsAppToBackground(kind)) count(kind);
    }

    eng::World& world_;
    std::unique_ptr<platform::FullscreenPresenter> presenter_;
    platform::HeadlessPresenter* headless_ = nullptr;
    // After the presenter, which the clients hold on to.
    std::unique_ptr<platform::PlatformServices> services_;
    struct Listener {
        eng::Ref<eng::Component> owner;
        std::function<void(bool)> call;
    };
    std::vector<Listener> listeners_;
    std::map<platform::PresentationKind, int> shown_;
    std::deque<bool> pendingStates_;
    bool notifying_ = false;
    bool paused_ = false;
    bool closeNext_ = false;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

/// Marks the root of `object` to survive scene loads (a child goes with its root).
void keepAcrossScenes(eng::GameObject& object);
