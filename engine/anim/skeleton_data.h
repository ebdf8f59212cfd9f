#pragma once
// A skeleton as authored in content/skeletons/NAME.json: bones, slots drawn in
// order, attachments (sprites or flat shapes), skins that swap attachments and
// tint slots, and animations with key frames and named events. Immutable once
// loaded; every SkeletonAnimation using it shares one copy.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_traits.h"
#include "engine/core/math.h"

namespace eng {

class Assets;

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for a root
    /// Setup pose relative to the parent: local units, degrees, factors.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

enum class AttachmentKind { Sprite, Rect, Circle, RoundRect };

struct AttachmentData {
    AttachmentKind kind = AttachmentKind::Sprite;
    std::string sprite;  // Sprite only
    /// Placement relative to the slot's bone.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    /// Size in local units (a sprite's drawn size; a circle's is 2 r by 2 r).
    float width = 0, height = 0;
    /// Corner radius of a RoundRect, local units.
    float radius = 0;
    /// The point of the rectangle on the placement point, fractions from bottom left.
    Vec2 pivot{0.5f, 0.5f};
    Color color{};
};

struct SlotData {
    std::string name;
    int bone = 0;
    /// Setup attachment, an index into attachmentNames; -1 shows nothing.
    int attachment = -1;
    Color color{};
    /// Every attachment name this slot knows (default skin, skins, animation keys).
    std::vector<std::string> attachmentNames;
    /// Default skin: attachment per name index (index into SkeletonData::attachments; -1 none).
    std::vector<int> attachments;
};

struct SkinData {
    std::string name;
    Color tint{};
    /// Per slot: the attachment per name index, -1 where the default skin applies.
    std::vector<std::vector<int>> attachments;
    /// Per slot: setup attachment override; -2 keeps the default, -1 shows nothing.
    std::vector<int> setupAttachment;
    std::vector<Color> slotTint;
};

enum class CurveType { Linear, Stepped };

template <class V>
struct KeyFrame {
    float time = 0;
    V value{};
    CurveType curve = CurveType::Linear;
};

struct BoneTimeline {
    int bone = 0;
    std::vector<KeyFrame<Vec2>> translate;  // added to the setup position
    std::vector<KeyFrame<float>> rotate;    // degrees added to the setup rotation, as written
    std::vector<KeyFrame<Vec2>> scale;      // multiplies the setup scale
};

struct SlotTimeline {
    int slot = 0;
    std::vector<KeyFrame<int>> attachment;  // name index, -1 none; always stepped
    std::vector<KeyFrame<Color>> color;     // replaces the slot colour
};

struct EventKey {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct AnimationData {
    std::string name;
    /// Seconds; the last key unless authored longer.
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    /// Sorted by time, authored order kept for equal times.
    std::vector<EventKey> events;
};

class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AttachmentData> attachments;  // pool the slots and skins index into
    std::vector<SkinData> skins;
    std::vector<AnimationData> animations;

    const AnimationData* findAnimation(const std::string& n) const;
    const SkinData* findSkin(const std::string& n) const;
    int boneIndex(const std::string& n) const;
    int slotIndex(const std::string& n) const;
};

/// Where a sprite's picture goes: its drawn size and pivot, from the sprite catalogue.
struct SpriteMetrics {
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
};
using SpriteMetricsTable = std::map<std::string, SpriteMetrics, std::less<>>;

/// The sizes and pivots of a sprite catalogue (content/sprites/sprites.json);
/// throws std::runtime_error naming `source`.
SpriteMetricsTable spriteMetrics(const nlohmann::json& catalogue, const std::string& source);

/// Builds a skeleton from its JSON; throws std::runtime_error naming what is wrong.
/// Sprite attachments without an authored size take theirs from `sprites`.
std::shared_ptr<const SkeletonData> parseSkeleton(const nlohmann::json& j, const std::string& name,
                                                  const SpriteMetricsTable& sprites);

/// Registers the "skeleton" asset kind: NAME is content/skeletons/NAME.json.
void registerSkeletonLoader(Assets& assets);

template <>
struct AssetKind<SkeletonData> {
    static constexpr const char* name = "skeleton";
};

}  // namespace eng
