#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "scene/level_data.h"
#include "sim/hint_table.h"

namespace engine {
class TextLabel;
}

namespace halfway {

class LevelController;

// The pause menu's hint: the next step of a shortest way on from the board
// the player has reached, shown for a few seconds over the level. Not in
// speedrun mode.
//
// The first hint in a level walks the level's boards once into a table, kept
// while the level is played, so later hints are look-ups; a level with more
// boards than the table holds is searched from the player's board each time.
class HintGiver : public Component {
public:
    static constexpr std::string_view kTypeName = "HintGiver";
    static constexpr float kShowSeconds = 5.0f;
    // Boards a level's table may hold. Walking this many costs the first
    // hint a tenth of a second or so; the shipped levels that have more
    // boards than this have too many to walk in a wait a player would take.
    static constexpr std::size_t kTableMaxStates = 20'000;

    Ref<LevelController> flow;
    std::shared_ptr<const std::vector<LevelData>> levels;  // as the flow plays them
    Ref<engine::TextLabel> label;

    void ShowHint();
    bool Available() const;

    // The table of the level hinted at last, if any.
    const sim::HintTable* Table() const { return table_.get(); }

private:
    std::unique_ptr<sim::HintTable> table_;
    const LevelData* tableLevel_ = nullptr;  // the level table_ was walked from
};

}  // namespace halfway
