#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "editor/editor_context.h"
#include "sim/solver.h"

namespace engine {
class TextLabel;
}

namespace halfway::sim {
class HintSearch;
}

namespace halfway::editor {

// Plays a solution on the live level by itself, a step at a time, slowly
// enough to follow; a step that leaves the board moving waits for it.
class SolutionPlayer : public Component {
public:
    static constexpr std::string_view kTypeName = "SolutionPlayer";
    static constexpr float kFirstStepAfter = 1.0f;
    static constexpr float kStepSeconds = 0.4f;
    static constexpr float kSettleSeconds = 1.2f;

    std::vector<sim::SolveStep> steps;
    std::size_t Played() const { return next_; }

protected:
    void Update() override;

private:
    std::size_t next_ = 0;
    double nextAt_ = -1.0;
};

// In a play test: Escape, the pad's Back or the corner button go back to
// the editor; H or the pad's North asks for a hint, found a slice a frame
// from the board as it stands.
class EditorReturnKeys : public Component {
public:
    static constexpr std::string_view kTypeName = "EditorReturnKeys";
    static constexpr std::size_t kHintTriesPerFrame = 1500;

    std::shared_ptr<EditorContext> context;
    Ref<engine::TextLabel> hintLabel;

    void AskHint();

    EditorReturnKeys();
    ~EditorReturnKeys() override;

protected:
    void Update() override;

private:
    std::unique_ptr<sim::HintSearch> hint_;
    double hintShownAt_ = -1.0;
};

// In a play test: the steps of this attempt against the par (the level's,
// or the proof's shortest when it has none), as the game counts them.
class PlayStepCount : public Component {
public:
    static constexpr std::string_view kTypeName = "PlayStepCount";

    std::optional<int> par;
    Ref<engine::TextLabel> label;

protected:
    void LateUpdate() override;
};

}  // namespace halfway::editor
