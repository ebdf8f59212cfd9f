#pragma once
// A trap that looks like ordinary ground shows what it is when it kills: its
// spikes slide out of its top and it flashes, so the player learns what
// killed it, not only where. Nothing else about the trap changes.
#include <memory>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite.h"

class TrapReveal : public eng::Component {
    TRAPLINE_COMPONENT(TrapReveal)
public:
    /// The spikes that slide out along the piece's top (tiled across its width).
    std::shared_ptr<const eng::Sprite> SpikesSprite;
    /// The flash over the piece (a plain picture, tinted), fading out.
    std::shared_ptr<const eng::Sprite> FlashSprite;
    eng::Color FlashColor{0.851f, 0.282f, 0.231f, 0.85f};
    /// Seconds of game time the flash takes to fade; the spikes rise in RiseTime.
    float FlashTime = 0.5f;
    float RiseTime = 0.12f;
    /// It has shown itself (once per attempt: every attempt is a fresh copy).
    bool Revealed = false;

    void Reveal();
    /// Reveals the trap on `o`, if `o` carries one.
    static void RevealOn(eng::GameObject* o);

    void update() override;

private:
    eng::Ref<eng::GameObject> spikes_, flash_;
    float age_ = 0;
    float top_ = 0;  // local y of the piece's top
};
