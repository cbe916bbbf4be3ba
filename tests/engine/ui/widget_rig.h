#pragma once

#include <string>
#include <string_view>

#include "engine/headless/headless_backend.h"
#include "engine/input/input_system.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace test {

// A 1000x1000 canvas with a keyboard and a gamepad plugged in. Frames are
// 1/64 s, exact in binary, so timings land well clear of frame edges.
class WidgetRig {
public:
    static constexpr float kFrame = 1.0f / 64.0f;

    WidgetRig()
        : backend(kFrame),
          scene(backend.GetScene()),
          canvas(scene.CreateObject("Canvas")),
          keyboard(scene.Input().AddDevice(engine::DeviceLayout::Keyboard)),
          pad(scene.Input().AddDevice(engine::DeviceLayout::Gamepad)) {
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::RectTransform>().Stretch();
        engine::PrepareScreen(scene, {1000.0f, 1000.0f});
    }

    // A widget in the box with this bottom-left corner and size, with an
    // image to tint.
    template <typename T>
    T& Add(const std::string& name, engine::Vec2 at = {0, 0}, engine::Vec2 size = {100, 50}) {
        engine::SceneObject& object = scene.CreateObject(name, &canvas);
        engine::RectTransform& rect = object.AddComponent<engine::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        engine::Image& image = object.AddComponent<engine::Image>();
        T& widget = object.AddComponent<T>();
        widget.targetImage = &image;
        return widget;
    }

    void Frame(int frames = 1) { backend.Step(frames); }

    // Pressed for one frame, released the next.
    void Tap(engine::InputDevice& device, std::string_view control) {
        scene.Input().SetButton(device, control, true);
        Frame();
        scene.Input().SetButton(device, control, false);
        Frame();
    }

    void Click(engine::Vec2 at) {
        scene.Events().QueuePointerDown(0, at);
        scene.Events().QueuePointerUp(0, at);
        Frame();
    }

    void Select(engine::Selectable& s) { scene.Events().SetSelected(&s.Owner()); }
    std::string SelectedName() const {
        engine::SceneObject* selected = scene.Events().Selected();
        return selected ? selected->Name() : "";
    }

    engine::HeadlessBackend backend;
    engine::Scene& scene;
    engine::SceneObject& canvas;
    engine::InputDevice& keyboard;
    engine::InputDevice& pad;
};

}  // namespace test
