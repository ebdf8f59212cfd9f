#pragma once
// Position, rotation about z and scale of a game object, local to its parent,
// with the world values derived lazily. The tree links live here too.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // --- local values
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p);
    /// Degrees about z.
    float localRotation() const { return localRot_; }
    void setLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    // --- world values
    Vec3 position() const;
    void setPosition(Vec3 p);
    /// Degrees about z, the sum of the chain's local rotations.
    float rotation() const;
    void setRotation(float degrees);
    /// Product of the chain's local scales, per axis.
    Vec3 lossyScale() const;
    void translate(Vec3 delta) { setPosition(position() + delta); }

    /// Unit vectors of the local x and y axes in world space (rotation only).
    Vec2 right() const;
    Vec2 up() const;

    /// Local point to world point (position, rotation and scale applied).
    Vec3 transformPoint(Vec3 local) const;
    /// World point to local point: position, rotation and scale undone for x
    /// and y per axis; z is only offset (the game uses a z scale of 0).
    Vec3 inverseTransformPoint(Vec3 world) const;
    /// Directions: rotation only.
    Vec2 transformDirection(Vec2 local) const;
    Vec2 inverseTransformDirection(Vec2 world) const;

    /// Changes whenever the world position, rotation or scale may have changed
    /// (own or an ancestor's move, re-parenting), so a reader can skip re-reading.
    uint32_t worldVersion() const { return version_; }

    // --- tree
    Transform* parent() const;
    /// Moves this object under `parent` (null: to the scene's roots, at the end).
    /// With `keepWorld`, world position, rotation and scale are kept.
    void setParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& child(int i) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    /// A descendant by path "A/B/C" (names; "A[1]" is the second sibling named A).
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    Transform& root();

private:
    friend class GameObject;
    friend class World;
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1;  // linear part, columns (a,b) and (c,d)
        float tx = 0, ty = 0;
    };
    void markDirty();
    void refresh() const;

    GameObject* owner_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;

    Vec3 localPos_{};
    float localRot_ = 0;
    float localCos_ = 1, localSin_ = 0;  // of localRot_, kept with it: trig is the cost of a refresh
    Vec3 localScale_{1, 1, 1};

    mutable bool dirty_ = true;
    uint32_t version_ = 0;
    mutable Affine world_{};
    mutable float worldZ_ = 0;
    mutable float worldRot_ = 0;
    mutable Vec3 worldScale_{1, 1, 1};
};

/// Object by path ("A/B", "A[1]/B") among `list` and their descendants.
Transform* findInList(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view path);

}  // namespace eng
