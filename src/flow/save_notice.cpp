#include "flow/save_notice.h"

#include "board/game_context.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"

namespace halfway {

using Access = engine::PrefsStore::Access;

void SaveNotice::Start() {
    generation_ = GetScene().Prefs().Generation();
    Refresh();
}

// The store's state can change under the game (a newer browser tab takes
// the save over), so it is looked at every frame; it is two reads.
void SaveNotice::Update() {
    engine::PrefsStore& prefs = GetScene().Prefs();
    if (prefs.Generation() != generation_) {
        // Taken back: what every part of the scene read at its start is stale.
        generation_ = prefs.Generation();
        GetScene().RequestReload();
        return;
    }
    Refresh();
}

void SaveNotice::Refresh() {
    const Access access = GetScene().Prefs().GetAccess();
    if (access == Access::OtherWriter && Game(*this).saveNotice.announced != static_cast<int>(Access::OtherWriter)) {
        engine::Log::Error("{0}", kOtherCopyText);
    }
    // The folder's own line was written when the store was opened.
    Game(*this).saveNotice.announced = static_cast<int>(access);
    const bool saving = access == Access::Writer;
    if (engine::SceneObject* p = panel.Get()) p->SetActive(!saving);
    const char* said = access == Access::ReadOnlyFolder ? kReadOnlyText : kOtherCopyText;
    if (engine::TextLabel* t = text.Get(); t && t->text != said) t->text = said;
    if (engine::SceneObject* b = playHere.Get()) b->SetActive(access == Access::OtherWriter);
}

void SaveNotice::PlayHere() {
    engine::PrefsStore& prefs = GetScene().Prefs();
    if (prefs.GetAccess() != Access::OtherWriter) return;
    // On the desktop this fails while the other copy still runs; the notice stays.
    prefs.RequestTakeOver();
}

}  // namespace halfway
