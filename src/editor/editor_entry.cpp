/*
 * Adds the title screen's way into the editor without tying the game to the editor's code: the
 * button calls whatever function is stored in EditorOpener. A small component shows and hides the
 * button as the title panel comes and goes.
 */
#include "editor/editor_entry.h"

#include <string_view>

#include "board/game_types.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "flow/level_controller.h"
#include "presentation/hide_show_rect_transform.h"
#include "setup/ui_build.h"
#include "setup/ui_widgets.h"

namespace halfway::editor {

// Shows its button while the title panel is in.
class TitleEditorButton : public Component {
public:
    static constexpr std::string_view kTypeName = "TitleEditorButton";
    Ref<LevelController> flow;
    Ref<engine::SceneObject> button;

protected:
    // Runs each frame but calls SetActive only when the state differs.
    void Update() override {
        const LevelController* f = flow.Get();
        const bool show = f && f->titleScreen && f->titleScreen->IsShown() && f->canMoveToNextLevel;
        if (engine::SceneObject* b = button.Get(); b && b->ActiveSelf() != show) b->SetActive(show);
    }
};

// Returned by reference, so the same call serves to set the opener and to read it.
std::function<void(engine::Scene&)>& EditorOpener() {
    static std::function<void(engine::Scene&)> opener;
    return opener;
}

void AddTitleEditorButton(engine::Scene& scene, LevelController& flow) {
    engine::SceneObject* canvas = scene.Find("UI");
    if (canvas == nullptr) return;
    const ui::Anchor bottomLeft{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    engine::RectTransform& corner =
        ui::MakeRect(scene, *canvas, "EditorEntry", bottomLeft, {16.0f, 12.0f}, {180.0f, 60.0f});
    engine::Scene* s = &scene;
    engine::Button& b = ui::MakeButton(scene, corner.Owner(), "EditorButton", "editor", {}, {170.0f, 54.0f}, [s] {
        // Looked up at the press, so the opener may be set after the button is made; while it is
        // empty a press does nothing.
        if (EditorOpener()) EditorOpener()(*s);
    });
    // Sits on the corner and not on the button, so hiding the button does not switch off the
    // object that must show it again.
    TitleEditorButton& shower = corner.Owner().AddComponent<TitleEditorButton>();
    shower.flow = &flow;
    shower.button = &b.Owner();
    b.Owner().SetActive(false);
}

}  // namespace halfway::editor
