#pragma once

#include <string_view>

#include "board/game_types.h"
#include "engine/scene/prefab.h"

namespace engine {
class SceneObject;
class TextLabel;
}  // namespace engine

namespace halfway {

// One entry of the level-select grid: shows its level's number and, when
// tapped, asks for that level to be loaded.
class LevelPreview : public Component {
public:
    static constexpr std::string_view kTypeName = "LevelPreview";

    Ref<engine::TextLabel> levelNumberText;
    // Shown while the level counts as done: before the saved level, or any
    // level once the game has been completed. Optional.
    Ref<engine::SceneObject> doneMark;
    int levelNumber = 0;  // zero-based, as the level label counts
    // The template this entry stands for; nothing sets or reads it yet.
    const engine::Prefab* level = nullptr;

    // `level` is not used: the number alone names the level to load.
    void InitLevelPreview(const engine::Prefab& level, int levelNumber);
    // The entry's tap action. Dropped unless the current level has finished
    // sliding in.
    void LoadLevel();

    bool IsDone() const;

protected:
    // Binds a ClickTarget on the same object that has no action yet to LoadLevel.
    void Awake() override;
    void Update() override;
};

}  // namespace halfway
