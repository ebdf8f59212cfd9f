#pragma once
// A coin-looking block that shows its spikes when touched (its tag, authored
// "Trap", is what kills).
#include <memory>

#include "engine/core/type_registry.h"
#include "engine/render/sprite.h"

class CoinTrap : public eng::Component {
    TRAPLINE_COMPONENT(CoinTrap)
public:
    /// The spiked look.
    std::shared_ptr<const eng::Sprite> SpriteGai;

    void onContactBegin(const eng::Contact& c) override;
};
