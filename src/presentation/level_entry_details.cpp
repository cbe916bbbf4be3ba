/*
 * Refreshes a level entry's two labels in every late update, from the level list and the saved
 * best, so both follow a change without an event. Without the flow or the preview neither label is
 * touched, and either label may be missing by itself.
 */
#include "presentation/level_entry_details.h"

#include <fmt/format.h>

#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "flow/level_preview.h"
#include "presentation/success_stats.h"

namespace halfway {

void LevelEntryDetails::LateUpdate() {
    const LevelController* f = flow.Get();
    const LevelPreview* p = preview.Get();
    if (f == nullptr || p == nullptr) return;
    const int index = p->levelNumber;
    if (engine::TextLabel* n = name.Get(); n && index >= 0 && index < static_cast<int>(f->levels.size()))
        if (n->text != f->levels[static_cast<std::size_t>(index)].name)
            n->text = f->levels[static_cast<std::size_t>(index)].name;
    if (engine::TextLabel* b = best.Get()) {
        const engine::PrefsStore& prefs = GetScene().Prefs();
        const std::optional<int> stored = SuccessStats::StoredBest(prefs, index);
        // No stored best gives an empty string, which blanks the label.
        std::string text = stored ? fmt::format("最佳 {} 步", *stored) : "";
        if (b->text != text) b->text = std::move(text);
    }
}

}  // namespace halfway
