/*
 * Gathers the active children that have a RectTransform and overwrites their anchors, pivot, size
 * and position to form a centred grid, then optionally links their Selectables. Both passes index
 * the same list, so a control's neighbours match its place on screen.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

void GridLayout::Arrange() {
    std::vector<RectTransform*> cells;
    for (const auto& child : Owner().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        if (RectTransform* r = child->GetComponent<RectTransform>()) cells.push_back(r);
    }
    if (cells.empty()) return;
    // Clamped to between 1 and the cell count, so a columns of 0 cannot divide by zero below, and
    // 3 cells under columns = 6 are centred as a block of 3.
    const int cols = std::max(1, std::min(columns, static_cast<int>(cells.size())));
    const int rows = (static_cast<int>(cells.size()) + cols - 1) / cols;
    const Vec2 step = cellSize + spacing;
    // Gaps lie only between cells, so one spacing comes off: 3 columns of 100 with gaps of 10 span
    // 110 * 3 - 10 = 320.
    const Vec2 block{step.x * static_cast<float>(cols) - spacing.x, step.y * static_cast<float>(rows) - spacing.y};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        RectTransform& r = *cells[i];
        const int col = static_cast<int>(i) % cols;
        const int row = static_cast<int>(i) / cols;
        r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r.pivot = {0.5f, 0.5f};
        r.sizeDelta = cellSize;
        r.anchoredPosition = {-block.x * 0.5f + cellSize.x * 0.5f + step.x * static_cast<float>(col),
                              block.y * 0.5f - cellSize.y * 0.5f - step.y * static_cast<float>(row)};
    }
    if (!linkNavigation) return;
    auto at = [&](int i) -> SceneObject* {
        return i >= 0 && i < static_cast<int>(cells.size()) ? &cells[static_cast<std::size_t>(i)]->Owner() : nullptr;
    };
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        Selectable* s = cells[static_cast<std::size_t>(i)]->Owner().GetComponent<Selectable>();
        if (!s) continue;
        const int col = i % cols;
        s->navigation.selectOnUp = at(i - cols);
        s->navigation.selectOnDown = at(i + cols);
        // Without the column checks, i - 1 and i + 1 would step into the neighbouring row.
        s->navigation.selectOnLeft = col > 0 ? at(i - 1) : nullptr;
        s->navigation.selectOnRight = col + 1 < cols ? at(i + 1) : nullptr;
    }
}

}  // namespace engine
