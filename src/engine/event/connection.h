#pragma once

#include <utility>

#include "engine/event/game_event.h"

namespace engine {

// A subscription that ends when it goes: held as a member, it unsubscribes
// its handler when its holder dies or when it is reset (`c = {}`), so a
// listener cannot forget to let go. The event must outlive it.
//
//     cut_ = Connect<&HandMovement::OnArmCut>(game.handMovement.ArmCut, this);
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept { Take(other); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            Take(other);
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    bool Connected() const { return unsubscribe_ != nullptr; }
    void Disconnect() {
        if (unsubscribe_ != nullptr) std::exchange(unsubscribe_, nullptr)(event_, instance_);
    }

private:
    template <auto Method, typename T, typename... Args>
    friend Connection Connect(GameEvent<Args...>& event, T* instance);

    void Take(Connection& other) {
        event_ = other.event_;
        instance_ = other.instance_;
        unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
    }

    void* event_ = nullptr;
    void* instance_ = nullptr;
    void (*unsubscribe_)(void*, void*) = nullptr;
};

// Subscribes as GameEvent::Subscribe does; the handler stays until the
// connection goes.
template <auto Method, typename T, typename... Args>
[[nodiscard]] Connection Connect(GameEvent<Args...>& event, T* instance) {
    event.template Subscribe<Method>(instance);
    Connection c;
    c.event_ = &event;
    c.instance_ = instance;
    c.unsubscribe_ = [](void* e, void* i) {
        static_cast<GameEvent<Args...>*>(e)->template Unsubscribe<Method>(static_cast<T*>(i));
    };
    return c;
}

}  // namespace engine
