#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "board/game_types.h"
#include "editor/editor_context.h"

namespace engine {
class GridLayer;
class SceneObject;
}  // namespace engine

namespace halfway::editor {

// Draws the document with the game's tiles: floor, buttons and doors,
// walls and pieces, the two bases with each hand at its first cell, the
// letters of buttons and doors, a line from each button to its doors, the
// cursor, and the cell a broken level's problem is about.
class EditorBoardView : public Component {
public:
    static constexpr std::string_view kTypeName = "EditorBoardView";

    std::shared_ptr<EditorContext> context;

    // Redraws at once (a picture between frames).
    void Redraw();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Ref<engine::SceneObject> overlays_;
    std::uint64_t drawnRevision_ = ~std::uint64_t{0};
    std::uint64_t drawnState_ = ~std::uint64_t{0};
    GridLayer* floor_ = nullptr;
    GridLayer* buttons_ = nullptr;
    GridLayer* elements_ = nullptr;
    GridLayer* left_ = nullptr;
    GridLayer* right_ = nullptr;

    std::uint64_t StateKey() const;
};

}  // namespace halfway::editor
