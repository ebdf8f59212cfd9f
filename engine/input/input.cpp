/*
 * Applies queued key, pointer and button events when a frame begins and works out which keys
 * changed. The results last until the next beginFrame() or dropFrame(). releaseAll() uses the same
 * queue, so its releases take effect at the next beginFrame().
 */
#include "engine/input/input.h"

#include <string_view>

namespace eng {

namespace {
// Must follow the order of Key, because the index is cast to and from the enum: entry 11, "f11",
// is Key::Fullscreen.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kNames = {
    "left", "right", "up", "down", "space", "q", "l", "o", "p", "h", "escape", "f11"};
}

std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* keyName(Key k) { return kNames[static_cast<size_t>(k)]; }

void Input::releaseAll() {
    for (size_t i = 0; i < kKeys; ++i) {
        if (held_[i]) pending_.push_back({Event::KeyE, static_cast<Key>(i), false, {}, {}, {}});
    }
}

void Input::dropFrame() {
    pressed_.fill(false);
    released_.fill(false);
    pointerFrame_.clear();
}

void Input::beginFrame(World&) {
    pressed_.fill(false);
    released_.fill(false);
    pointerFrame_.clear();
    // The queue is emptied first, so events that buttonRouter adds while running wait for the next
    // frame instead of changing the list being walked.
    auto events = std::move(pending_);
    pending_.clear();
    for (auto& e : events) {
        switch (e.kind) {
            case Event::KeyE: {
                size_t i = idx(e.key);
                // Changes are judged against held_, so a repeated down gives no second press. A
                // down and an up in one frame set both pressed and released, and leave the key not
                // held.
                if (e.down && !held_[i]) pressed_[i] = true;
                if (!e.down && held_[i]) released_[i] = true;
                held_[i] = e.down;
                break;
            }
            case Event::PointerE: pointerFrame_.push_back(e.pointer); break;
            case Event::ButtonE:
                if (buttonRouter) buttonRouter(e.path, e.action);
                break;
        }
    }
}

}  // namespace eng
