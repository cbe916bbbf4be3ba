#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "level_format/level_data.h"

namespace engine {
class TextLabel;
}

namespace halfway {

class Level;
class LevelController;
namespace sim {
class HintSearch;
}

// The pause menu's hint: the next step of a shortest way on from the board
// the player has reached, shown for a few seconds over the level. Not in
// speedrun mode.
//
// The search runs a fixed number of tries a frame, so no frame waits on it;
// a long one says it is thinking. A step, an undo, a restart or another
// level before the answer drops it, as its hint would be for a board that
// is gone.
class HintGiver : public Component {
public:
    static constexpr std::string_view kTypeName = "HintGiver";
    static constexpr float kShowSeconds = 5.0f;
    // Tries a frame. A try costs up to about a microsecond on the shipped
    // levels (putting a board back and writing the next one down), a frame
    // of a board settling a third of that: so a slice stays within 2 ms or
    // so (bench/hint_bench.cpp, BM_HintSliced), and the longest shipped
    // search answers in under a second.
    static constexpr std::size_t kTriesPerFrame = 1500;
    // A search still going after this long says so.
    static constexpr float kThinkingAfterSeconds = 0.3f;
    static constexpr std::string_view kThinkingText = "hint: thinking...";

    HintGiver();
    ~HintGiver() override;

    Ref<LevelController> flow;
    std::shared_ptr<const std::vector<LevelData>> levels;  // as the flow plays them
    Ref<engine::TextLabel> label;
    std::size_t triesPerFrame = kTriesPerFrame;

    void ShowHint();
    bool Available() const;
    bool Searching() const { return search_ != nullptr; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // What a search was started from; any change to it means the board the
    // hint is for is gone.
    struct BoardKey {
        const Level* level = nullptr;
        int levelIndex = -1;
        std::size_t entries = 0;
        std::array<std::uint64_t, 3> revisions{};

        bool operator==(const BoardKey&) const = default;
    };
    BoardKey KeyNow() const;
    void Show(std::string_view text, bool hideLater);

    std::unique_ptr<sim::HintSearch> search_;
    BoardKey searchedFrom_;
    double searchStarted_ = 0.0;
    bool thinkingShown_ = false;
};

}  // namespace halfway
