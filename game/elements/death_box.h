#pragma once
// A chest that swallows the player who walks into it: it opens its jaws
// ("nuot"), the player can no longer walk and the camera stops; when the bite
// closes ("End_ruonggo_nuot") the player is pulled into it, shrinks and loses.
#include "engine/anim/skeleton_animation.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class DeathBox : public eng::Component {
    TRAPLINE_COMPONENT(DeathBox)
public:
    /// The chest's animation, taken before the first frame.
    eng::Ref<eng::SkeletonAnimation> _anim;
    /// The point inside the chest where the player is pulled.
    eng::Ref<eng::GameObject> BoneHoldPlayer;

    void EventControl(eng::SkeletonAnimation& entry, const eng::AnimationEvent& e);
    /// Pulls the current player in, shrinks it and makes it lose.
    void NuotPlayer();

    void start() override;
    void onDestroy() override;
    void onTriggerBegin(eng::Collider& other) override;

private:
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        int handler = 0;
    } live_;
};
