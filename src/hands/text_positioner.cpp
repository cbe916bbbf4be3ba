/*
 * Moves a label to one of four preset spots by writing its anchored position; Awake looks up the
 * transform, and without one a call does nothing.
 */
#include "hands/text_positioner.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace halfway {

void TextPositioner::Awake() { rectTrans = Owner().GetComponent<engine::RectTransform>(); }

void TextPositioner::Place(Vec3 at) {
    if (engine::RectTransform* r = rectTrans.Get()) r->anchoredPosition = at.xy();
}

void TextPositioner::TopPos() { Place(topPos); }
void TextPositioner::RightPos() { Place(rightPos); }
void TextPositioner::BotPos() { Place(botPos); }
void TextPositioner::LeftPos() { Place(leftPos); }

}  // namespace halfway
