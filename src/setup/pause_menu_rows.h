#pragma once

#include <functional>

#include "engine/math/vec.h"
#include "engine/scene/trackable.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
}  // namespace engine

namespace halfway {

class BackgroundAnimationController;
class GenericPauseMenuController;
class HapticFeedback;
class HintGiver;
class LevelController;
class PauseMenu;
class QuitGame;
struct GameAudio;

namespace ui {

// Every button of the menu and its panels but the smaller ones.
inline constexpr engine::Vec2 kMenuButton{270.0f, 56.0f};

// A click handler that calls a component's method while the component lives.
template <typename T>
std::function<void()> On(T& component, void (T::*method)()) {
    return [ref = engine::Ref<T>(component), method] {
        if (T* c = ref.Get()) (c->*method)();
    };
}

}  // namespace ui

// What the rows' labels and actions reach.
struct MenuParts {
    engine::Scene& scene;
    LevelController& flow;
    PauseMenu& menu;
    GenericPauseMenuController& controller;
    QuitGame& quit;
    const GameAudio& audio;
    HintGiver& hint;
    BackgroundAnimationController& backdrop;
    HapticFeedback* haptics;  // null where the device cannot vibrate
    bool inBrowser;
};

// The pause menu's own controls, from one table of rows: resume, key
// bindings, mute, speedrun mode, level select, full screen, skip level, hide
// controls, delete save data, the volume and dead-zone sliders, the hint and
// the display switches, then the editor, quit and vibration where the device
// has them. Each is placed and linked for keys and pads from its row.
// Returns the first row's button, where the selection starts.
engine::Button& BuildMenuRows(MenuParts& parts, engine::SceneObject& body);

}  // namespace halfway
