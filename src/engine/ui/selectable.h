#pragma once

#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/trackable.h"

namespace engine {

class Image;
class SceneObject;

// A control that keys and pads can reach: it can hold the EventSystem's
// selection, knows its neighbours, and tints its image by state so the player
// always sees where the focus is.
//
// The tint multiplies into the image's own colour, which is kept: a colour
// the scene (or a fade) writes to the image later becomes the new base.
class Selectable : public Component {
public:
    static constexpr std::string_view kTypeName = "Selectable";

    // At most this many unreachable neighbours are stepped over in one move;
    // also stops links that run in a circle.
    static constexpr int kMaxNavigationHops = 4;

    enum class State { Normal, Highlighted, Pressed, Disabled };

    // Set by the scene; there is no guessing from positions.
    struct Navigation {
        Ref<SceneObject> selectOnUp;
        Ref<SceneObject> selectOnDown;
        Ref<SceneObject> selectOnLeft;
        Ref<SceneObject> selectOnRight;
    };

    bool interactable = true;
    Navigation navigation;
    Ref<Image> targetImage;
    Color normalColor = Color::White();
    // Warm and bright, so the focus reads on a white or a coloured button.
    Color highlightedColor{1.0f, 0.8f, 0.2f, 1.0f};
    Color pressedColor{0.65f, 0.55f, 0.3f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    // The EventSystem's selection is this object.
    bool IsSelected() const;
    // Takes the selection, when navigable.
    void Select();
    // Active, enabled and interactable: a move may land here.
    virtual bool IsNavigable() const;

    State CurrentState() const;
    Color StateColor() const;

    // Enter, Space or the pad's South while selected.
    virtual void OnSubmit() {}
    // A step of the arrows, d-pad or stick while selected; (0,1) is up.
    // Follows `navigation`.
    virtual void OnMove(Vec2 direction);
    // Where a move that way lands: the linked neighbour, or past those that
    // are not navigable along their own links in the same direction. Null
    // when nothing is reachable.
    Selectable* FindSelectableOnMove(Vec2 direction) const;

protected:
    // A pointer went down or up on the control; shows the pressed tint.
    void BeginPress();
    void EndPress();
    bool IsPressed() const { return pressed_; }

    void LateUpdate() override { ApplyTint(); }
    void OnDisable() override;
    void OnDestroy() override { RestoreImage(); }

private:
    void ApplyTint();
    void RestoreImage();

    bool pressed_ = false;
    Ref<Image> tinted_;  // the image base_ belongs to
    Color base_;
    Color applied_;
};

}  // namespace engine
