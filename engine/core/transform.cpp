/*
 * Stores local position, rotation and scale, and works out world values only when they are read.
 * Setters change the local value and mark the whole subtree dirty; readers call refresh(), which
 * brings the ancestors up to date first and then combines the parent's matrix with the local one.
 * World setters convert into the parent's frame and go through the local setters. The rest walks
 * the tree links: sibling order, ancestry and lookup by path, with scene roots taken from the
 * world when there is no parent.
 */
#include "engine/core/transform.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

void Transform::markDirty() {
    // Invariant: a dirty transform has only dirty descendants, so we can stop early.
    if (dirty_) return;
    dirty_ = true;
    ++version_;
    for (auto& c : children_) c->transform_.markDirty();
}

void Transform::refresh() const {
    if (!dirty_) return;
    const float cs = localCos_, sn = localSin_;
    Affine local;
    local.a = cs * localScale_.x;
    local.b = sn * localScale_.x;
    local.c = -sn * localScale_.y;
    local.d = cs * localScale_.y;
    local.tx = localPos_.x;
    local.ty = localPos_.y;
    if (parent_) {
        const Transform& p = parent_->transform_;
        // The parent goes first, so a clean transform has clean ancestors, which is what lets
        // markDirty() stop early.
        p.refresh();
        const Affine& m = p.world_;
        world_.a = m.a * local.a + m.c * local.b;
        world_.b = m.b * local.a + m.d * local.b;
        world_.c = m.a * local.c + m.c * local.d;
        world_.d = m.b * local.c + m.d * local.d;
        // With the parent at (10, 0), turned 90 degrees and scaled by 2, a child at local (1, 0)
        // lands at (10, 2).
        world_.tx = m.a * local.tx + m.c * local.ty + m.tx;
        world_.ty = m.b * local.tx + m.d * local.ty + m.ty;
        // Depth, angle and scale are combined separately from the matrix. Depth ignores the
        // parent's z scale, and the skew that uneven scale under rotation puts into the matrix
        // does not show in worldRot_ or worldScale_.
        worldZ_ = p.worldZ_ + localPos_.z;
        worldRot_ = p.worldRot_ + localRot_;
        worldScale_ = {p.worldScale_.x * localScale_.x, p.worldScale_.y * localScale_.y,
                       p.worldScale_.z * localScale_.z};
    } else {
        world_ = local;
        worldZ_ = localPos_.z;
        worldRot_ = localRot_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(Vec3 p) {
    localPos_ = p;
    dirty_ = false;  // force the walk: children must hear of it
    markDirty();
}

void Transform::setLocalRotation(float degrees) {
    // The cached cosine and sine are recomputed only for a new angle; their initial 1 and 0 match
    // the initial angle of 0.
    if (degrees != localRot_) {
        localRot_ = degrees;
        const float rad = degrees * kDegToRad;
        localCos_ = std::cos(rad);
        localSin_ = std::sin(rad);
    }
    dirty_ = false;
    markDirty();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    // Clearing the flag lets markDirty() run even on a dirty transform, so version_ changes on
    // each set.
    dirty_ = false;
    markDirty();
}

Vec3 Transform::position() const {
    refresh();
    return {world_.tx, world_.ty, worldZ_};
}

float Transform::rotation() const {
    refresh();
    return worldRot_;
}

Vec3 Transform::lossyScale() const {
    refresh();
    return worldScale_;
}

void Transform::setPosition(Vec3 p) {
    if (parent_) setLocalPosition(parent_->transform_.inverseTransformPoint(p));
    else setLocalPosition(p);
}

void Transform::setRotation(float degrees) {
    // Under a parent at 30 degrees, asking for 90 stores a local 60.
    setLocalRotation(parent_ ? degrees - parent_->transform_.rotation() : degrees);
}

// Taken from the summed angle and not from the matrix, so the result keeps unit length and ignores
// scale, mirrored scale included.
Vec2 Transform::right() const {
    const float r = rotation() * kDegToRad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
    const float r = rotation() * kDegToRad;
    return {-std::sin(r), std::cos(r)};
}

Vec3 Transform::transformPoint(Vec3 l) const {
    refresh();
    return {world_.a * l.x + world_.c * l.y + world_.tx, world_.b * l.x + world_.d * l.y + world_.ty, worldZ_ + l.z};
}

Vec3 Transform::inverseTransformPoint(Vec3 w) const {
    refresh();
    const float det = world_.a * world_.d - world_.b * world_.c;
    const float dx = w.x - world_.tx, dy = w.y - world_.ty;
    // Avoids dividing by zero; x and y collapse to 0, so setPosition() under such a parent loses
    // them.
    if (std::fabs(det) < 1e-12f) return {0, 0, w.z - worldZ_};  // scale 0: no meaningful frame
    // For a frame at (10, 0) with scale 2 and no rotation, world (14, 6) gives dx 4, dy 6 and det
    // 4, hence local (2, 3).
    return {(world_.d * dx - world_.c * dy) / det, (-world_.b * dx + world_.a * dy) / det, w.z - worldZ_};
}

Vec2 Transform::transformDirection(Vec2 l) const {
    const float r = rotation() * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * l.x - sn * l.y, sn * l.x + cs * l.y};
}

Vec2 Transform::inverseTransformDirection(Vec2 w) const {
    const float r = -rotation() * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * w.x - sn * w.y, sn * w.x + cs * w.y};
}

Transform* Transform::parent() const { return parent_ ? &parent_->transform_ : nullptr; }

// A bad index throws std::out_of_range; a negative one becomes a huge size_t and throws too.
Transform& Transform::child(int i) const { return children_.at(static_cast<size_t>(i))->transform_; }

int Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->transform_.children_ : owner_->world().roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_) return static_cast<int>(i);
    // The owner is not in the list searched; setSiblingIndex() then does nothing.
    return -1;
}

void Transform::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->transform_.children_ : owner_->world().roots_;
    int cur = siblingIndex();
    if (cur < 0) return;
    // The list holds at least this object here, so the upper bound is not below 0.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto item = std::move(list[static_cast<size_t>(cur)]);
    list.erase(list.begin() + cur);
    // The index is the final place, counted after removal: moving A to 2 in A, B, C, D gives B, C,
    // A, D.
    list.insert(list.begin() + index, std::move(item));
}

// Starts at this transform itself, so it also returns true when both are the same.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = &t->parent_->transform_;
    return *t;
}

namespace {
// "Name[2]" -> ("Name", 2); "Name" -> ("Name", 0).
std::pair<std::string_view, int> splitIndex(std::string_view seg) {
    if (!seg.empty() && seg.back() == ']') {
        auto open = seg.rfind('[');
        if (open != std::string_view::npos) {
            int idx = 0;
            for (size_t i = open + 1; i + 1 < seg.size(); ++i) {
                // A non-digit makes the brackets part of the name, so "Door[x]" is looked up
                // literally.
                if (seg[i] < '0' || seg[i] > '9') return {seg, 0};
                idx = idx * 10 + (seg[i] - '0');
            }
            return {seg.substr(0, open), idx};
        }
    }
    return {seg, 0};
}
}  // namespace

Transform* findInList(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view path) {
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        auto [name, want] = splitIndex(seg);
        Transform* hit = nullptr;
        int seen = 0;
        for (auto& o : list) {
            if (o->name == name && !o->destroying()) {
                // Indexes count from 0 among siblings of that name, skipping those being
                // destroyed.
                if (seen++ == want) {
                    hit = &o->transform();
                    break;
                }
            }
        }
        if (!hit) return nullptr;
        if (slash == std::string_view::npos) return hit;
        // Commits to the first hit: if it lacks the rest of the path, later siblings of the same
        // name are not tried. "A/" leaves an empty rest, for which find() returns the hit itself.
        return hit->find(path.substr(slash + 1));
    }
    return nullptr;
}

Transform* Transform::find(std::string_view path) const {
    if (path.empty()) return const_cast<Transform*>(this);
    return findInList(children_, path);
}

}  // namespace eng

namespace eng {
void Transform::setParent(Transform* parent, bool keepWorld) { owner_->world().reparent(*owner_, parent, keepWorld); }
}  // namespace eng
