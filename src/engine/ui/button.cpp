#include "engine/ui/button.h"

namespace engine {

void Button::Press() {
    if (!IsNavigable()) return;
    // A listener may destroy this button: nothing of it is touched after.
    onClick.Invoke();
}

}  // namespace engine
