#pragma once

#include <functional>
#include <string>

#include "setup/ui_build.h"

namespace engine {
class Button;
class Selectable;
class Slider;
}  // namespace engine

namespace halfway::ui {

// A panel-shaped button with a centred label, tinted by its state.
engine::Button& MakeButton(engine::Scene& scene, engine::SceneObject& parent, std::string name, std::string label,
                           engine::Vec2 at, engine::Vec2 size, std::function<void()> onClick);

// The label of a button made above.
engine::TextLabel& ButtonLabel(engine::Button& button);

// A labelled slider row: the caption on the left, the bar with its fill and
// handle on the right.
engine::Slider& MakeSlider(engine::Scene& scene, engine::SceneObject& parent, std::string name, std::string caption,
                           engine::Vec2 at, engine::Vec2 size, float min, float max, float value);

// Explicit neighbours; null leaves that side as it was.
void Link(engine::Selectable& from, engine::Selectable* up, engine::Selectable* down, engine::Selectable* left,
          engine::Selectable* right);

}  // namespace halfway::ui
