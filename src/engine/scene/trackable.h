#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Something whose death others can observe without owning it. A copy is a new
// thing with its own life.
class Trackable {
public:
    Trackable() : life_(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) : life_(std::make_shared<char>(0)) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    std::weak_ptr<const void> LifeToken() const { return life_; }
    bool IsAlive() const { return life_ != nullptr; }

protected:
    // From here on every Ref to this reads null and every tween on it dies.
    void MarkDead() { life_.reset(); }

private:
    std::shared_ptr<char> life_;
};

// A non-owning reference that reads null once its target has died, so scene
// fields never dangle.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* target)          // NOLINT(google-explicit-constructor)
        : target_(target) {
        if (target) token_ = target->LifeToken();
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)

    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
        : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace engine
