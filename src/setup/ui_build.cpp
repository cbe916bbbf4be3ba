/*
 * Small builders for canvas UI: each makes an object or adds a component, sets its fields and
 * returns a reference for the caller to adjust further. MakeRect does the placing, and MakeInset
 * turns edge distances into its terms.
 */
#include "setup/ui_build.h"

#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace halfway::ui {

engine::SceneObject& MakeCanvas(engine::Scene& scene, std::string name, int sortingOrder) {
    engine::SceneObject& object = scene.CreateObject(std::move(name));
    engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
    canvas.referenceResolution = kReferenceResolution;
    canvas.sortingOrder = sortingOrder;
    object.AddComponent<engine::RectTransform>().Stretch();
    return object;
}

engine::RectTransform& MakeRect(engine::Scene& scene, engine::SceneObject& parent, std::string name, Anchor anchor,
                                engine::Vec2 position, engine::Vec2 size) {
    engine::RectTransform& rect = scene.CreateObject(std::move(name), &parent).AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchor.min, anchor.max);
    rect.pivot = anchor.pivot;
    rect.anchoredPosition = position;
    // Added to the span between the anchors. A point anchor such as kCenter takes it as the real
    // size; with kStretch, {} fills the parent and a negative size shrinks it.
    rect.sizeDelta = size;
    return rect;
}

engine::RectTransform& MakeInset(engine::Scene& scene, engine::SceneObject& parent, std::string name, float left,
                                 float right, float top, float bottom) {
    // Insets of 8, 8, 96 and 0 give position (0, -48) and size (-16, -96): in a 1200x800 parent
    // that is 1184x704, centred 48 below the middle, so the top gap is 96 and the bottom gap 0.
    return MakeRect(scene, parent, std::move(name), kStretch, {(left - right) * 0.5f, (bottom - top) * 0.5f},
                    {-(left + right), -(top + bottom)});
}

engine::TextLabel& AddText(engine::RectTransform& rect, std::string text, float fontSize, engine::Color color,
                           engine::TextAlignment alignment) {
    engine::TextLabel& label = rect.Owner().AddComponent<engine::TextLabel>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    return label;
}

engine::Image& AddImage(engine::RectTransform& rect, std::string image, engine::Color color) {
    engine::Image& made = rect.Owner().AddComponent<engine::Image>();
    // The parameter is moved from here, so the test below has to read made.image.
    made.image = std::move(image);
    made.color = color;
    // Panels and buttons keep round corners of one size however they stretch.
    if (made.image == "ui/panel") made.sliceBorder = 18.0f;
    return made;
}

}  // namespace halfway::ui
