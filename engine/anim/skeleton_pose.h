#pragma once
// What a skeleton looks like this frame, ready to draw: one quad per visible
// slot, in world space, back to front. The renderer maps a sprite's whole
// picture onto its quad (corners[0] takes the picture's bottom-left corner,
// then bottom-right, top-right, top-left), or fills the quad with the shape.
// A mirrored or rotated skeleton just has its corners placed that way.
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/math.h"

namespace eng {

/// 2D affine map: p' = (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    /// Translate, then rotate by `degrees`, then scale: the usual local transform.
    static Affine2 trs(float x, float y, float degrees, float sx, float sy);
};

struct PoseQuad {
    AttachmentKind kind = AttachmentKind::Sprite;
    /// Sprite name (Sprite only); owned by the skeleton asset.
    const std::string* sprite = nullptr;
    /// World space: bottom-left, bottom-right, top-right, top-left of the attachment.
    Vec2 corners[4];
    /// Slot, attachment, skin and renderer tint multiplied; straight alpha.
    Color color;
    /// RoundRect: corner radius as fractions of the quad's width and height (each at most 0.5).
    Vec2 cornerRadius;
    /// Index of the slot in the skeleton's draw order (0 is drawn first, at the back).
    int slot = 0;

    /// The world point at (u, v) of the attachment's rectangle, both in [0, 1] from bottom left.
    Vec2 at(float u, float v) const {
        return corners[0] + (corners[1] - corners[0]) * u + (corners[3] - corners[0]) * v;
    }
};

struct SkeletonPose {
    std::vector<PoseQuad> quads;  // back to front
    /// Draw order against other renderers (higher is drawn later) and the object's world z.
    int sortingOrder = 0;
    float z = 0;
    /// World-space bounds of every quad (for culling); empty when there are no quads.
    Vec2 boundsMin, boundsMax;
    /// World transform of every bone, in the skeleton's bone order.
    std::vector<Affine2> bones;
    bool empty() const { return quads.empty(); }
};

/// The animated state of one skeleton: local bone values and what each slot shows.
struct SkeletonInstance {
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    struct Slot {
        int attachment = -1;  // name index into SlotData::attachmentNames, -1 none
        Color color;
    };
    std::vector<Bone> bones;
    std::vector<Slot> slots;

    /// Back to the setup pose of `data` under `skin` (null: the default skin).
    void setToSetup(const SkeletonData& data, const SkinData* skin);
    /// Poses the values `animation` keys at `time` seconds (relative to the setup of `data`).
    void apply(const SkeletonData& data, const AnimationData& animation, double time);
};

/// Fills `out` from `instance`: the skeleton's own scale (`scaleX`, `scaleY`;
/// -1 mirrors) first, then `objectToWorld`; colours times `tint`.
void buildPose(const SkeletonData& data, const SkinData* skin, const SkeletonInstance& instance,
               const Affine2& objectToWorld, float scaleX, float scaleY, Color tint, SkeletonPose& out);

}  // namespace eng
