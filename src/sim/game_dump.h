#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace halfway::sim {

// The flow's side of a dump: where the game is, which panels are in, what
// the labels say, the ticks and every key of the store.
nlohmann::json GameJson(const engine::Scene& scene);

}  // namespace halfway::sim
