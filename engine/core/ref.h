#pragma once
// Weak handles. Game objects and components carry a life token; a Ref reads as
// absent once its target is destroyed (at the end of the frame it was
// destroyed in), so "if it still exists" is one test and nothing dangles.
#include <memory>
#include <type_traits>

namespace eng {

struct LifeToken {
    bool alive = true;
};

/// Base of everything a Ref can point to.
class Tracked {
public:
    Tracked() : token_(std::make_shared<LifeToken>()) {}
    Tracked(const Tracked&) : token_(std::make_shared<LifeToken>()) {}  // a copy is a new identity
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { token_->alive = false; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), token_(p ? static_cast<const Tracked*>(p)->lifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), token_(o.get() ? o.token() : nullptr) {}

    /// The target, or null once it is destroyed.
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; token_.reset(); }
    const std::shared_ptr<LifeToken>& token() const { return token_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace eng
