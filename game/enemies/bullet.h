#pragma once
// The player's shot: it destroys the ordinary enemy it meets and takes a hit
// point from a boss (unless the level's bullets are useless), then is gone.
// It passes through everything else.
#include <memory>

#include "engine/core/prefab.h"
#include "engine/core/type_registry.h"

class Bullet : public eng::Component {
    TRAPLINE_COMPONENT(Bullet)
public:
    /// Look only: an effect left where the bullet hit an enemy (lives 0.3 s).
    std::shared_ptr<eng::Prefab> EfxHit;

    void onTriggerBegin(eng::Collider& other) override;

private:
    // A bullet acts once: the same step may report it against two colliders
    // before its destruction takes effect at the end of the frame.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        bool spent = false;
    } live_;
};
