#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "common/pref_keys.h"
#include "engine/event/connection.h"
#include "engine/prefs/prefs_store.h"
#include "level_format/level_data.h"

namespace engine {
class SceneObject;
class TextLabel;
}  // namespace engine

namespace halfway {

class LevelController;

// The line under the success screen's heading: how many steps the level
// took against its par, and the player's best for it. The best is kept in
// the store under "lbm_" plus the level's index (an int, the fewest steps of
// any solve), written when the hands meet. A skipped level shows nothing.
class SuccessStats : public Component {
public:
    static constexpr std::string_view kTypeName = "SuccessStats";

    static constexpr std::string_view kBestMovesKey = prefkeys::kLevelBestMovesPrefix;
    static std::string BestMovesKey(int level) { return prefkeys::LevelBestMoves(level); }
    // The stored best for a level: none when missing, and none plus one log
    // line when it is not a step count (a hand-edited or damaged store).
    static std::optional<int> StoredBest(const engine::PrefsStore& prefs, int level) {
        return prefs.CheckedInt(BestMovesKey(level), 0, 1'000'000);
    }

    Ref<LevelController> flow;
    std::shared_ptr<const std::vector<LevelData>> levels;
    Ref<engine::TextLabel> label;

    static std::string Describe(int steps, std::optional<int> par, int best, bool newBest);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnLevelComplete();
    bool pending_ = false;
    const engine::SceneObject* shownFor_ = nullptr;
    engine::Connection levelComplete_;
};

}  // namespace halfway
