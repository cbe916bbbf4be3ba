#pragma once

#include <memory>

// Ref, the way to point at a Trackable, lives beside it.
#include "engine/scene/ref.h"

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

}  // namespace engine
