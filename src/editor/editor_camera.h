#pragma once

#include <memory>
#include <string_view>

#include "board/game_types.h"
#include "editor/editor_context.h"

namespace engine {
class RectTransform;
}

namespace halfway::editor {

// Fits the document's board into the free part of the screen every frame,
// then zooms and pans by the author's choice (a pinch, the wheel, a drag with
// two fingers), so a 64 by 64 board can be worked on close up.
class EditorCamera : public Component {
public:
    static constexpr std::string_view kTypeName = "EditorCamera";
    static constexpr float kMinZoom = 0.5f;
    static constexpr float kMaxZoom = 8.0f;

    std::shared_ptr<EditorContext> context;
    Ref<engine::RectTransform> boardArea;
    float margin = 0.25f;
    float maxPixelsPerCell = 96.0f;

    void Fit();
    // The cell under a point in UI pixels (origin bottom-left, y up).
    engine::CellPos CellAt(Vec2 uiPoint) const;
    float PixelsPerCell() const;

protected:
    void LateUpdate() override { Fit(); }
};

}  // namespace halfway::editor
