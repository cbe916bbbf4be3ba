#include "input/pause_when_hidden.h"

#include "flow/level_controller.h"
#include "input/pause_menu.h"

namespace halfway {

void PauseWhenHidden::OnApplicationPause(bool paused) {
    if (!paused) return;
    PauseMenu* m = menu.Get();
    const LevelController* f = flow.Get();
    // The title and the screens between levels wait for a tap anyway.
    if (!m || !f || !f->currentLevelObject || m->IsOpen()) return;
    m->Open();
}

}  // namespace halfway
