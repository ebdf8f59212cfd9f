#pragma once
// One of a pair of balance platforms hanging on a rope: the one the player
// stands on sinks (up to 2 below where it started) and its partner rises (up
// to 2 above); both stop where they are when the player steps off. The player
// rides the platform it stands on.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

namespace eng {
class LineRenderer;
}

class ThanhCanbang : public eng::Component {
    TRAPLINE_COMPONENT(ThanhCanbang)
public:
    /// The rope, drawn from this platform to NoteConnect.
    eng::Ref<eng::LineRenderer> Line;
    /// The rope's other end.
    eng::Ref<eng::GameObject> NoteConnect;
    /// The partner platform.
    eng::Ref<ThanhCanbang> ThanhCanbangDoiphuong;
    bool Up = false;
    bool Down = false;
    /// Start position plus and minus (0, 2, 0).
    eng::Vec3 MaxPosUp;
    eng::Vec3 MaxPosDown;
    /// Units per second.
    float speed = 0;

    void start() override;
    void update() override;
    void onContactPersist(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
};
