#include "game/services/service_hub.h"

#include "engine/app/app_lifecycle.h"
#include "engine/core/world.h"

ServiceHub::ServiceHub(eng::World& world, const platform::ServiceSettings& settings,
                       const std::filesystem::path& dataDir, std::unique_ptr<platform::FullscreenPresenter> presenter)
    : world_(world), presenter_(std::move(presenter)) {
    if (!presenter_) {
        auto headless = std::make_unique<platform::HeadlessPresenter>(world.clock());
        headless_ = headless.get();
        presenter_ = std::move(headless);
    } else {
        headless_ = dynamic_cast<platform::HeadlessPresenter*>(presenter_.get());
    }
    presenter_->setAppStateHandler([this](platform::AppState state) {
        // Ads take the app away as they start (forms are counted by the headless loop).
        if (state == platform::AppState::Background && presenter_->current()) count(presenter_->current()->kind);
        setAppPaused(state == platform::AppState::Background);
    });
    services_ = std::make_unique<platform::PlatformServices>(world.clock(), settings, *presenter_,
                                                             world.mainThread(), dataDir);
    // The window (focus, minimising) and the input script's "background" go through the
    // app's lifecycle; the lifecycle may outlive the hub or go first.
    if (eng::AppLifecycle* app = world.system<eng::AppLifecycle>()) {
        app->addListener([this, alive = std::weak_ptr<char>(alive_)](bool background) {
            if (alive.lock()) setAppPaused(background);
        });
    }
}

ServiceHub::~ServiceHub() {
    // The clients' threads stop first; none of them may reach the presenter afterwards.
    services_.reset();
    presenter_->setAppStateHandler(nullptr);
}

ServiceHub* ServiceHub::of(const eng::World& world) { return world.system<ServiceHub>(); }

void ServiceHub::setAppPaused(bool paused) {
    // A listener may change the state again (a return that shows an ad takes the
    // app away at once): every listener hears one change before the next.
    pendingStates_.push_back(paused);
    if (notifying_) return;
    notifying_ = true;
    while (!pendingStates_.empty()) {
        paused_ = pendingStates_.front();
        pendingStates_.pop_front();
        std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
        const std::vector<Listener> now = listeners_;  // one added now hears the next change
        for (const Listener& l : now)
            if (l.owner) l.call(paused_);
    }
    notifying_ = false;
}

void ServiceHub::onAppPause(eng::Component& owner, std::function<void(bool)> listener) {
    listeners_.push_back({eng::Ref<eng::Component>(&owner), std::move(listener)});
}

void ServiceHub::spendInBackground(double seconds) {
    eng::AppLifecycle* app = world_.system<eng::AppLifecycle>();
    if (app) app->setBackground(true);
    else setAppPaused(true);
    world_.clock().advance(seconds);
    if (app) app->setBackground(false);
    else setAppPaused(false);
}

void ServiceHub::closePresentation() {
    if (headless_ && headless_->presenting()) {
        countForm(headless_->current()->kind);
        headless_->closeNow();
    } else {
        closeNext_ = true;
    }
}

int ServiceHub::shown(platform::PresentationKind kind) const {
    auto it = shown_.find(kind);
    return it == shown_.end() ? 0 : it->second;
}

void ServiceHub::beginFrame(eng::World&) {
    if (headless_) {
        // A presentation that closes may open the next (a form, then an ad); bounded
        // so a client that keeps presenting cannot hold the frame forever.
        for (int played = 0; headless_->presenting() && played < 8; ++played) {
            countForm(headless_->current()->kind);
            if (closeNext_) {
                closeNext_ = false;
                headless_->closeNow();
            } else {
                headless_->runToEnd();
            }
        }
    }
    services_->pump();
}

void keepAcrossScenes(eng::GameObject& object) {
    eng::Transform* root = &object.transform();
    while (root->parent()) root = root->parent();
    root->gameObject().setPersistent(true);
}
