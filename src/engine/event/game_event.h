#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// A multicast event, held by whoever raises it. Handlers are bound member
// functions (or free functions) and run synchronously, in the order they
// subscribed, before Raise returns; a handler may raise other events, which
// run nested. Listeners usually hold a Connection (connection.h) rather than
// pairing Subscribe and Unsubscribe by hand.
//
//     GameEvent<CellPos> ArmCut;
//     ArmCut.Subscribe<&HandMovement::OnArmCut>(this);
//     ArmCut.Raise(cell);
//
// Subscribing twice runs the handler twice; unsubscribing removes the most
// recent occurrence. A handler unsubscribed while a raise is under way is not
// called for the rest of that raise (its object may be gone); one subscribed
// during a raise first hears the next raise.
template <typename... Args>
class GameEvent {
    struct Handler;

public:
    GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    template <auto Method, typename T>
    void Subscribe(T* instance) {
        handlers_.push_back({instance, &CallMember<Method, T>, false});
    }
    template <auto Method, typename T>
    void Unsubscribe(T* instance) {
        Remove(instance, &CallMember<Method, T>);
    }
    template <auto Function>
    void Subscribe() {
        handlers_.push_back({nullptr, &CallFree<Function>, false});
    }
    template <auto Function>
    void Unsubscribe() {
        Remove(nullptr, &CallFree<Function>);
    }

    // A handler that throws ends the raise; the exception goes on to the
    // caller and the event stays usable.
    void Raise(Args... args) {
        const std::size_t count = handlers_.size();
        const RaiseGuard guard(*this);
        for (std::size_t i = 0; i < count; ++i) {
            const Handler h = handlers_[i];  // copy: a nested subscribe may grow the list
            if (!h.removed) h.stub(h.instance, args...);
        }
    }

    bool HasListeners() const { return ListenerCount() > 0; }
    int ListenerCount() const {
        return static_cast<int>(
            std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !h.removed; }));
    }

    // Drops every handler; for tests that must start from a clean state.
    void Clear() {
        for (auto& h : handlers_) h.removed = true;
        if (raising_ == 0) Compact();
    }

private:
    using Stub = void (*)(void*, Args...);
    struct Handler {
        void* instance;
        Stub stub;
        bool removed;
    };

    template <auto Method, typename T>
    static void CallMember(void* instance, Args... args) {
        (static_cast<T*>(instance)->*Method)(args...);
    }
    template <auto Function>
    static void CallFree(void*, Args... args) {
        Function(args...);
    }

    void Remove(void* instance, Stub stub) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (!it->removed && it->instance == instance && it->stub == stub) {
                it->removed = true;
                break;
            }
        }
        if (raising_ == 0) Compact();
    }

    // Counts a raise in, and out again however it ends.
    class RaiseGuard {
    public:
        explicit RaiseGuard(GameEvent& event) : event_(event) { ++event_.raising_; }
        ~RaiseGuard() {
            if (--event_.raising_ == 0) event_.Compact();
        }
        RaiseGuard(const RaiseGuard&) = delete;
        RaiseGuard& operator=(const RaiseGuard&) = delete;

    private:
        GameEvent& event_;
    };

    void Compact() {
        std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
    }

    std::vector<Handler> handlers_;
    int raising_ = 0;
};

}  // namespace engine
