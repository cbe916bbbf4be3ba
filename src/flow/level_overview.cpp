/*
 * Builds the grid in one pass: each new entry gets its template and zero-based index, and the
 * animator starts only after the loop, once its list is full.
 */
#include "flow/level_overview.h"

#include <cstddef>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "flow/level_controller.h"
#include "flow/level_preview.h"
#include "presentation/idle_tween_animations.h"

namespace halfway {

void LevelOverview::OnEnable() {
    const LevelController* controller = levelController.Get();
    // A missing animator is no reason to stop: the entries are then built without idle motion.
    if (controller == nullptr || !levelPreviewPrefab) return;
    IdleTweenAnimations* animator = idleTweenAnimations.Get();

    const std::vector<engine::Prefab>& levels = controller->levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        engine::SceneObject& entry = GetScene().Instantiate(levelPreviewPrefab, &Owner());
        LevelPreview* preview = entry.GetComponent<LevelPreview>();
        if (preview != nullptr) preview->InitLevelPreview(levels[i], static_cast<int>(i));
        // An entry without a LevelPreview is still animated but stays out of levelPreviews.
        if (animator != nullptr) animator->animationList.emplace_back(&entry);
        if (preview != nullptr) levelPreviews.emplace_back(preview);
    }
    if (animator != nullptr) animator->AnimateList();
}

}  // namespace halfway
