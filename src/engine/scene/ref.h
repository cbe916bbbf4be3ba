#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace engine {

// Reading through a Ref whose target has died or was never set: always a bug
// in the caller. Debug builds stop there, naming the type; other builds throw
// this, so the scene's guard around every callback logs it and ends only that
// callback while the game goes on, where a null read would be undefined.
class MissingReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace ref_detail {
// "HandMovement" for a component (its kTypeName), else the C++ name as the
// compiler spells it, read at compile time: no demangler in the build.
template <typename T>
constexpr std::string_view TypeName() {
    if constexpr (requires { T::kTypeName; }) {
        return T::kTypeName;
    } else {
        constexpr std::string_view signature = __PRETTY_FUNCTION__;  // "... [with T = X; ...]" or "[T = X]"
        constexpr std::size_t start = signature.find("T = ") + 4;
        constexpr std::size_t end = signature.find_first_of(";]", start);
        return signature.substr(start, end - start);
    }
}
// The message, then a stop or a MissingReference.
[[noreturn]] void Missing(std::string_view type, bool wasSet);
}  // namespace ref_detail

// Whether a missing target stops the program (the default in debug builds)
// or throws MissingReference (elsewhere); returns the old setting. Tests of
// the release behaviour switch it off.
bool SetStopOnMissingReference(bool stop);

// A non-owning reference that reads null once its target has died, so scene
// fields never dangle. Get() and the bool test are the safe reads; -> and *
// are for a caller that knows the target is there.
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
    T* operator->() const { return &Target(); }
    T& operator*() const { return Target(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T& Target() const {
        T* target = Get();
        if (target == nullptr) [[unlikely]]
            ref_detail::Missing(ref_detail::TypeName<T>(), target_ != nullptr);
        return *target;
    }

    T* target_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace engine
