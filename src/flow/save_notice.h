#pragma once

#include <cstdint>
#include <string_view>

#include "board/game_types.h"

namespace engine {
class SceneObject;
class TextLabel;
}  // namespace engine

namespace halfway {

// Tells the player, on screen and once in the log, while progress made here
// is not saved: another copy of the game holds the save, or its folder cannot
// be written. Where another copy holds it, "play here" takes the save over:
// the store is read afresh and the scene starts again from what it holds.
class SaveNotice : public Component {
public:
    static constexpr std::string_view kTypeName = "SaveNotice";
    static constexpr const char* kOtherCopyText =
        "Meet Halfway is already running with this save; progress made here is not saved";
    static constexpr const char* kReadOnlyText = "The save folder cannot be written; progress made here is not saved";

    // Scene settings: the panel shown while nothing is saved, its text, and
    // the "play here" button inside it.
    Ref<engine::SceneObject> panel;
    Ref<engine::TextLabel> text;
    Ref<engine::SceneObject> playHere;

    void PlayHere();

protected:
    void Start() override;
    void Update() override;

private:
    void Refresh();

    std::uint64_t generation_ = 0;
};

}  // namespace halfway
