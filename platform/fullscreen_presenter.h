#pragma once
// Shows full-screen ads and the consent dialogs. The window build draws an
// overlay with its own loop; the headless build runs it on the virtual clock.
// A full-screen ad sends the app to the background while it shows and brings
// it back when it closes, as a phone does; dialogs do not.
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace platform {

enum class PresentationKind { Interstitial, RewardedVideo, AppOpenAd, ConsentForm, PrivacyOptionsForm };

struct Presentation {
    PresentationKind kind = PresentationKind::Interstitial;
    /// Seconds it runs before it closes by itself (an ad's length, a form's answer time).
    double duration = 0;
};

struct PresentationResult {
    /// False when it was closed before its duration ran out.
    bool ranToEnd = true;
    bool clicked = false;
};

enum class AppState { Background, Foreground };

/// True for the ads, which take the app to the background while they show.
bool sendsAppToBackground(PresentationKind kind);
const char* toString(PresentationKind kind);
const char* toString(AppState state);

/// Main thread only.
class FullscreenPresenter {
public:
    using ClosedHandler = std::function<void(const PresentationResult&)>;
    using AppStateHandler = std::function<void(AppState)>;
    virtual ~FullscreenPresenter() = default;

    /// Starts showing; `onClosed` runs once when it closes (possibly before
    /// present() returns, for a presenter that runs its own loop). False, and
    /// no call of `onClosed`, when something is already showing.
    bool present(const Presentation& presentation, ClosedHandler onClosed);
    bool presenting() const { return current_.has_value(); }
    const std::optional<Presentation>& current() const { return current_; }
    /// Called with Background before an ad shows and Foreground after it closes.
    void setAppStateHandler(AppStateHandler handler) { appState_ = std::move(handler); }

protected:
    /// Begin drawing or running `presentation`; call finish() when it closes.
    virtual void start(const Presentation& presentation) = 0;
    /// Ends the current presentation: the app returns to the foreground, then `onClosed` runs.
    void finish(const PresentationResult& result);

private:
    std::optional<Presentation> current_;
    ClosedHandler onClosed_;
    AppStateHandler appState_;
};

}  // namespace platform
