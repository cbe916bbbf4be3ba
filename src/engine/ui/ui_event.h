#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The listeners of one widget's event (a button's click, a slider's change).
// Unlike a GameEvent it belongs to one widget and takes lambdas, so a menu
// can wire a button to any call without a class of its own.
template <typename... Args>
class UiEvent {
public:
    void AddListener(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    // Runs a copy of the list: a listener may add listeners, or destroy the
    // widget that owns this event, without pulling the list from under it.
    void Invoke(Args... args) const {
        const std::vector<std::function<void(Args...)>> listeners = listeners_;
        for (const auto& listener : listeners) {
            if (listener) listener(args...);
        }
    }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace engine
