/*
 * Allows one full-screen presentation at a time and tells the app when an ad covers it. present()
 * records the presentation and its handler, reports Background for ads and calls the derived
 * class's start(); that class later calls finish(), which clears the record, reports Foreground
 * and runs the handler.
 */
#include "platform/fullscreen_presenter.h"

#include <utility>

namespace platform {

bool sendsAppToBackground(PresentationKind kind) {
    return kind == PresentationKind::Interstitial || kind == PresentationKind::RewardedVideo ||
           kind == PresentationKind::AppOpenAd;
}

const char* toString(PresentationKind kind) {
    switch (kind) {
        case PresentationKind::Interstitial: return "interstitial";
        case PresentationKind::RewardedVideo: return "rewarded video";
        case PresentationKind::AppOpenAd: return "app-open ad";
        case PresentationKind::ConsentForm: return "consent form";
        case PresentationKind::PrivacyOptionsForm: return "privacy options form";
    }
    return "?";
}

const char* toString(AppState state) { return state == AppState::Background ? "Background" : "Foreground"; }

bool FullscreenPresenter::present(const Presentation& presentation, ClosedHandler onClosed) {
    if (current_) return false;
    current_ = presentation;
    onClosed_ = std::move(onClosed);
    if (appState_ && sendsAppToBackground(presentation.kind)) appState_(AppState::Background);
    // Comes last because start() may call finish() before it returns, and finish() needs current_
    // and onClosed_ already set.
    start(presentation);
    return true;
}

// A second call for the same presentation finds current_ empty and does nothing.
void FullscreenPresenter::finish(const PresentationResult& result) {
    if (!current_) return;
    const Presentation ended = *current_;
    // Cleared first, so the handler may present the next one.
    current_.reset();
    // Moved to a local, since a handler that calls present() stores a new one in onClosed_.
    ClosedHandler onClosed = std::move(onClosed_);
    onClosed_ = nullptr;
    if (appState_ && sendsAppToBackground(ended.kind)) appState_(AppState::Foreground);
    if (onClosed) onClosed(result);
}

}  // namespace platform
