#pragma once
// On a banner's backing strip: while the strip shows, the screens listed make
// room for the banner, shrunk a little and lifted so that nothing of theirs
// lies under it; when the strip goes they are put back as they were.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class BannerRoom : public eng::Component {
    TRAPLINE_COMPONENT(BannerRoom)
public:
    /// Screens (UI objects) that must stay clear of the banner.
    std::vector<eng::Ref<eng::GameObject>> Screens;
    /// Their scale while the banner shows.
    float Scale = 0.875f;
    /// How far up they move meanwhile (UI units).
    float Lift = 50;

    void onEnable() override;
    void onDisable() override;

private:
    struct Rest {
        eng::Ref<eng::GameObject> screen;
        eng::Vec3 position, scale;
    };
    std::vector<Rest> rest_;
};
