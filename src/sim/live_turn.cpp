#include "sim/live_turn.h"

#include "engine/scene/scene.h"

namespace halfway::sim {
namespace {

// Recursive: a search's turn may build a live level of its own inside it.
std::recursive_mutex& ClassWideState() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace

LiveTurn::LiveTurn(HeldFlags& flags, ClassWideListeners& listeners, engine::Scene* scene)
    : lock_(ClassWideState()), flags_(flags), listeners_(listeners), previous_(engine::Scene::Active()) {
    flags_.Swap();
    listeners_.Swap();
    if (scene != nullptr) scene->MakeActive();
}

LiveTurn::~LiveTurn() {
    listeners_.Swap();
    flags_.Swap();
    if (previous_ != nullptr) previous_->MakeActive();
}

}  // namespace halfway::sim
