#pragma once
// Anything that draws with a colour (sprites, labels, UI sprites, text meshes).
// Alpha and colour tweens act through it.
#include "engine/core/math.h"

namespace eng {

class Tintable {
public:
    virtual ~Tintable() = default;
    virtual Color tint() const = 0;
    virtual void setTint(Color c) = 0;
};

}  // namespace eng
