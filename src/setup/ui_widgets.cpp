/*
 * Assembles buttons and sliders from the plain rectangles, images and labels of the UI builders,
 * and gives both their state colours through Style. Callers get the component back with its parts
 * wired up but no navigation set; Link adds that afterwards, one way at a time.
 */
#include "setup/ui_widgets.h"

#include "common/game_colors.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace halfway::ui {
namespace {

// The state colours carry the look (the image itself is white), so the
// selection shows as a strong deep coral whatever the button's usual colour,
// dark enough for the cream label to read on it (5:1).
void Style(engine::Selectable& s, engine::Image& image, engine::Color normal) {
    image.color = engine::Color::White();
    s.targetImage = &image;
    s.normalColor = normal;
    s.highlightedColor = colors::Hex(0xA8432B);
    s.pressedColor = colors::Hex(0x7E3220);
    s.disabledColor = colors::Hex(0x4A4E69, 0.45f);
}

}  // namespace

engine::Button& MakeButton(engine::Scene& scene, engine::SceneObject& parent, std::string name, std::string label,
                           engine::Vec2 at, engine::Vec2 size, std::function<void()> onClick) {
    engine::RectTransform& rect = MakeRect(scene, parent, std::move(name), kCenter, at, size);
    engine::Image& image = AddImage(rect, "ui/panel");
    // Stretched with no size of its own, so the label covers the button whatever size that has.
    engine::RectTransform& text = MakeRect(scene, rect.Owner(), "Label", kStretch, {}, {});
    AddText(text, std::move(label), type::kBody, colors::kText).shrinkToFit = true;
    engine::Button& button = rect.Owner().AddComponent<engine::Button>();
    Style(button, image, colors::Hex(0x4A4E69));
    // An empty function is not added, as calling one would throw std::bad_function_call.
    if (onClick) button.onClick.AddListener(std::move(onClick));
    return button;
}

// Relies on a TextLabel below the button, which MakeButton puts on its "Label" child.
engine::TextLabel& ButtonLabel(engine::Button& button) {
    return *button.Owner().GetComponentInChildren<engine::TextLabel>();
}

engine::Slider& MakeSlider(engine::Scene& scene, engine::SceneObject& parent, std::string name, std::string caption,
                           engine::Vec2 at, engine::Vec2 size, float min, float max, float value) {
    // Takes its name before the move into the bar below, so the slider's own object carries the
    // plain name and the row the one with the suffix.
    engine::RectTransform& row = MakeRect(scene, parent, name + "Row", kCenter, at, size);
    const ui::Anchor leftHalf{{0.0f, 0.0f}, {0.4f, 1.0f}, {0.5f, 0.5f}};
    engine::RectTransform& label = MakeRect(scene, row.Owner(), "Caption", leftHalf, {}, {});
    AddText(label, std::move(caption), type::kBody, colors::kText, engine::TextAlignment::MiddleLeft);

    // In a row of 500 by 50, the caption gets 200 units, then comes a gap of 10, then a bar 290
    // wide and 30 tall. The knob, at 0.9 of the row's height, is 45 and stands out above and below
    // the bar.
    const ui::Anchor rightPart{{0.42f, 0.2f}, {1.0f, 0.8f}, {0.5f, 0.5f}};
    engine::RectTransform& bar = MakeRect(scene, row.Owner(), std::move(name), rightPart, {}, {});
    engine::Image& back = AddImage(bar, "ui/panel");
    engine::RectTransform& fill = MakeRect(scene, bar.Owner(), "Fill", kStretch, {}, {});
    AddImage(fill, "ui/panel", colors::Hex(0x2EC4B6));
    const ui::Anchor atLeft{{0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}};
    const float knob = size.y * 0.9f;
    engine::RectTransform& handle = MakeRect(scene, bar.Owner(), "Handle", atLeft, {}, {knob, knob});
    AddImage(handle, "ui/stick_knob", engine::Color::White()).preserveAspect = true;

    engine::Slider& slider = bar.Owner().AddComponent<engine::Slider>();
    // The bar's background is the target image, so the state colours show there while the fill
    // keeps its own.
    Style(slider, back, colors::Hex(0x2B2D42));
    slider.minValue = min;
    slider.maxValue = max;
    slider.value = value;
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    return slider;
}

// Sets links from one control only; the way back needs a second call from the other end. A null
// leaves that direction as it was, so later calls can add to earlier ones.
void Link(engine::Selectable& from, engine::Selectable* up, engine::Selectable* down, engine::Selectable* left,
          engine::Selectable* right) {
    if (up) from.navigation.selectOnUp = &up->Owner();
    if (down) from.navigation.selectOnDown = &down->Owner();
    if (left) from.navigation.selectOnLeft = &left->Owner();
    if (right) from.navigation.selectOnRight = &right->Owner();
}

}  // namespace halfway::ui
