#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "editor/editor_context.h"

namespace engine {
class TextLabel;
class Button;
}  // namespace engine

namespace halfway::editor {

// Keeps the editor's words and state up to date each frame: the proof,
// restarted on every edit and run a slice a frame; the autosave, written
// once the author pauses; and the labels (name, proof, message, settings)
// and which tool's button is lit.
class EditorStatus : public Component {
public:
    static constexpr std::string_view kTypeName = "EditorStatus";
    // An edit waits this long for the next before it is autosaved.
    static constexpr float kAutosaveAfterSeconds = 0.5f;

    std::shared_ptr<EditorContext> context;
    Ref<engine::TextLabel> title;
    Ref<engine::TextLabel> proof;
    Ref<engine::TextLabel> message;
    Ref<engine::TextLabel> leftHand;
    Ref<engine::TextLabel> rightHand;
    Ref<engine::TextLabel> par;
    Ref<engine::TextLabel> tick;
    // The pen each tool button stands for, and its button.
    struct ToolButton {
        Pen pen = Pen::Paint;
        Tool tool = Tool::Wall;
        Ref<engine::Button> button;
    };
    std::vector<ToolButton> tools;

    // Writes the autosave now if anything changed since the last one.
    void AutosaveNow();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::uint64_t lastRevision_ = 0;
    double changedAt_ = 0.0;
};

}  // namespace halfway::editor
