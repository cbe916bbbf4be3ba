#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "editor/editor_context.h"
#include "engine/ui/pointer_event.h"

namespace halfway::editor {

class EditorCamera;

// What a tap, a drag or the cursor key does on a cell with the pen as it
// is: paint (a drag paints every cell it crosses, one undo step), pick up
// and put down a piece, or choose a button and then its doors in order.
void PenDown(EditorContext& context, engine::CellPos at);
void PenDrag(EditorContext& context, engine::CellPos at);
void PenUp(EditorContext& context, engine::CellPos at);
// A pen that went away (a second finger came down to pinch): what it was
// doing is taken back.
void PenCancel(EditorContext& context);

// The board's pointer input, on the UI rectangle the board is fitted into:
// one pointer draws, two pan and pinch; the wheel zooms and a right or
// middle drag pans. Keys and a pad move a cursor and act with it.
class EditorInput : public Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerMoveHandler,
                    public engine::IPointerUpHandler {
public:
    static constexpr std::string_view kTypeName = "EditorInput";

    std::shared_ptr<EditorContext> context;
    Ref<EditorCamera> view;
    // Called for the keys that work the scene rather than the board (play).
    std::function<void(std::string_view key)> onCommand;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerMove(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

protected:
    void Update() override;

private:
    struct Finger {
        int id = 0;
        Vec2 at;
        engine::PointerButton button = engine::PointerButton::Left;
    };
    std::vector<Finger> fingers_;
    bool drawing_ = false;
    bool pinched_ = false;  // two fingers were down: nothing draws until all are up
    engine::CellPos last_{-1, -1};
    std::uint64_t strokeRevision_ = 0;

    Finger* Find(int id);
    void Pinch(const Finger& moved, Vec2 to);
};

}  // namespace halfway::editor
