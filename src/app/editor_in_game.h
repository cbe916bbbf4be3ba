#pragma once

#include <functional>

#include "app/commands.h"

namespace engine {
class Scene;
}

namespace halfway::app {

// Lets the game open the level editor from its title and pause menu; the
// editor's "exit" builds the game again with `gameBuilder`.
void UseEditorInGame(const CommonOptions& common, std::function<void(engine::Scene&)> gameBuilder);

}  // namespace halfway::app
