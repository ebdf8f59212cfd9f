/*
 * Turns animation time into coloured world-space quads. setToSetup sizes an instance and fills it
 * with the setup pose, apply overwrites the channels an animation has keys for, and buildPose
 * composes bone matrices and emits a quad per visible slot. The setup step has to come first,
 * because the other two index the instance's bones and slots without checking.
 */
#include "engine/anim/skeleton_pose.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Scales first, then rotates, then translates; the first four values are the images of the x and y
// axes. With 90 degrees and sx 2, the x axis lands on about (0, 2).
Affine2 Affine2::trs(float x, float y, float degrees, float sx, float sy) {
    const float r = degrees * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

namespace {

Color times(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }

float mix(float p, float q, float f) { return p + (q - p) * f; }
Vec2 mix(Vec2 p, Vec2 q, float f) { return {mix(p.x, q.x, f), mix(p.y, q.y, f)}; }
Color mix(Color p, Color q, float f) { return {mix(p.r, q.r, f), mix(p.g, q.g, f), mix(p.b, q.b, f), mix(p.a, q.a, f)}; }

// The last key at or before t; -1 before the first.
template <class V>
int keyAt(const std::vector<KeyFrame<V>>& keys, double t) {
    // Needs keys sorted by time. Of keys sharing a time the last wins: with times 0, 1, 1 and t =
    // 1 the result is index 2.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](double x, const KeyFrame<V>& k) { return x < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// Before the first key its value holds, after the last key the last value.
template <class V>
V sample(const std::vector<KeyFrame<V>>& keys, double t) {
    // Callers check that keys isn't empty, since front() needs an element.
    const int i = keyAt(keys, t);
    if (i < 0) return keys.front().value;
    if (static_cast<size_t>(i) + 1 >= keys.size() || keys[i].curve == CurveType::Stepped) return keys[i].value;
    const KeyFrame<V>& k0 = keys[i];
    const KeyFrame<V>& k1 = keys[i + 1];
    // keyAt guarantees k1.time > t, so the divisor is above zero even with duplicate times. Keys
    // 10 at 1 s and 20 at 3 s give f = 0.25 and 12.5 at 1.5 s. Angles mix as plain numbers, so 350
    // to 10 turns back through 180.
    const float f = static_cast<float>((t - k0.time) / (k1.time - k0.time));
    return mix(k0.value, k1.value, f);
}

int setupAttachment(const SkeletonData& data, const SkinData* skin, size_t slot) {
    // -2 defers to the slot's default, while -1 is a real override that hides the slot.
    if (skin && skin->setupAttachment[slot] != -2) return skin->setupAttachment[slot];
    return data.slots[slot].attachment;
}

}  // namespace

void SkeletonInstance::setToSetup(const SkeletonData& data, const SkinData* skin) {
    bones.resize(data.bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneData& b = data.bones[i];
        bones[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
    slots.resize(data.slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].attachment = setupAttachment(data, skin, i);
        slots[i].color = data.slots[i].color;
    }
}

// Values are computed from the setup pose, not the current one, so repeated calls don't
// accumulate. Channels without keys keep what the instance already holds.
void SkeletonInstance::apply(const SkeletonData& data, const AnimationData& animation, double time) {
    for (const BoneTimeline& tl : animation.bones) {
        const BoneData& setup = data.bones[tl.bone];
        Bone& b = bones[tl.bone];
        if (!tl.translate.empty()) {
            const Vec2 v = sample(tl.translate, time);
            b.x = setup.x + v.x;
            b.y = setup.y + v.y;
        }
        if (!tl.rotate.empty()) b.rotation = setup.rotation + sample(tl.rotate, time);
        if (!tl.scale.empty()) {
            const Vec2 v = sample(tl.scale, time);
            b.scaleX = setup.scaleX * v.x;
            b.scaleY = setup.scaleY * v.y;
        }
    }
    for (const SlotTimeline& tl : animation.slots) {
        Slot& s = slots[tl.slot];
        if (!tl.attachment.empty()) {
            const int i = keyAt(tl.attachment, time);
            // Before the first key the current attachment stays, unlike sample, which would
            // already use the first value.
            if (i >= 0) s.attachment = tl.attachment[i].value;
        }
        if (!tl.color.empty()) s.color = sample(tl.color, time);
    }
}

void buildPose(const SkeletonData& data, const SkinData* skin, const SkeletonInstance& instance,
               const Affine2& objectToWorld, float scaleX, float scaleY, Color tint, SkeletonPose& out) {
    out.quads.clear();
    out.bones.resize(data.bones.size());
    // The extra scale acts in skeleton space, before the object's transform, so a negative scaleX
    // mirrors the whole figure.
    const Affine2 root = objectToWorld * Affine2{scaleX, 0, 0, scaleY, 0, 0};
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const SkeletonInstance::Bone& b = instance.bones[i];
        const int parent = data.bones[i].parent;
        // Relies on parents preceding their children, so the parent's matrix is already this
        // call's.
        out.bones[i] = (parent < 0 ? root : out.bones[parent]) * Affine2::trs(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
    }
    const Color skinTint = skin ? times(skin->tint, tint) : tint;
    bool first = true;
    for (size_t s = 0; s < data.slots.size(); ++s) {
        const int name = instance.slots[s].attachment;
        if (name < 0) continue;
        int pool = skin ? skin->attachments[s][name] : -1;
        // A name the skin leaves at -1 falls back to the default skin; if that has none either,
        // the slot draws nothing.
        if (pool < 0) pool = data.slots[s].attachments[name];
        if (pool < 0) continue;
        const AttachmentData& a = data.attachments[pool];
        Color c = times(times(instance.slots[s].color, a.color), skinTint);
        if (skin) c = times(c, skin->slotTint[s]);
        if (c.a <= 0) continue;

        const Affine2 m = out.bones[data.slots[s].bone] * Affine2::trs(a.x, a.y, a.rotation, a.scaleX, a.scaleY);
        // The pivot lands on the local origin: width 10 with pivot.x 0.25 spans -2.5 to 7.5.
        const float x0 = -a.pivot.x * a.width, x1 = (1 - a.pivot.x) * a.width;
        const float y0 = -a.pivot.y * a.height, y1 = (1 - a.pivot.y) * a.height;
        PoseQuad q;
        q.kind = a.kind;
        // Points into data, so the skeleton must outlive the pose.
        q.sprite = a.kind == AttachmentKind::Sprite ? &a.sprite : nullptr;
        q.corners[0] = m.apply({x0, y0});
        q.corners[1] = m.apply({x1, y0});
        q.corners[2] = m.apply({x1, y1});
        q.corners[3] = m.apply({x0, y1});
        q.color = c;
        // Fractions per axis: radius 2 on an 8 by 4 rectangle gives 0.25 and 0.5.
        if (a.kind == AttachmentKind::RoundRect) q.cornerRadius = {a.radius / a.width, a.radius / a.height};
        q.slot = static_cast<int>(s);
        for (const Vec2& p : q.corners) {
            if (first) {
                out.boundsMin = out.boundsMax = p;
                first = false;
            }
            out.boundsMin = {std::min(out.boundsMin.x, p.x), std::min(out.boundsMin.y, p.y)};
            out.boundsMax = {std::max(out.boundsMax.x, p.x), std::max(out.boundsMax.y, p.y)};
        }
        out.quads.push_back(q);
    }
    // With no quads the bounds collapse to the object's position instead of keeping those of an
    // earlier call.
    if (first) out.boundsMin = out.boundsMax = {objectToWorld.tx, objectToWorld.ty};
}

}  // namespace eng
