#pragma once

#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "engine/scene/prefab.h"

namespace halfway {

class IdleTweenAnimations;
class LevelController;
class LevelPreview;

// The level-select grid: one entry per level template, built under this
// object (whose layout places them) and handed to an idle animator.
class LevelOverview : public Component {
public:
    static constexpr std::string_view kTypeName = "LevelOverview";

    Ref<LevelController> levelController;  // only its level list is read
    engine::Prefab levelPreviewPrefab;     // one entry: a LevelPreview with its button and label
    Ref<IdleTweenAnimations> idleTweenAnimations;
    std::vector<Ref<LevelPreview>> levelPreviews;  // in level order

protected:
    // Builds the grid. Each enabling appends a further set of entries; the
    // scene enables the overview once.
    void OnEnable() override;
};

}  // namespace halfway
