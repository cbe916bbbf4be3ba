/*
 * Turns pointers, keys and gamepad into edits, pen changes and camera moves. Drawing goes through
 * PenDown, PenDrag and PenUp for pointer and cursor alike, and these act by the context's current
 * pen. EditorInput keeps a list of the pointers that are down: one left press draws, while a
 * second finger or another button moves the view. Update handles keys and pad, but while a name is
 * being typed the keys go to the name alone.
 */
#include "editor/editor_input.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "editor/editor_camera.h"
#include "engine/input/input_control.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene.h"

namespace halfway::editor {

namespace {

bool Drags(Tool tool) {
    // One base, and a button a cell each: those go where the pen went down.
    return tool != Tool::LeftBase && tool != Tool::RightBase && tool != Tool::HoldButton && tool != Tool::ToggleButton;
}

// An empty text means the edit was accepted. It does not clear the message, so a refusal early in
// a drag stays readable until the next PenDown.
void Note(EditorContext& c, const std::string& refused) {
    if (!refused.empty()) c.message = refused;
}

}  // namespace

void PenDown(EditorContext& c, engine::CellPos at) {
    const Document& doc = c.editor.Doc();
    if (!doc.Contains(at)) return;
    c.message.clear();
    switch (c.pen) {
        case Pen::Paint:
            // Opened before the first cell is painted and closed in PenUp or PenCancel, so the
            // whole drag lies inside one stroke. The pinch code counts on a single Undo taking it
            // back.
            c.editor.BeginStroke();
            Note(c, c.editor.Paint(c.tool, at));
            break;
        case Pen::Move:
            if (doc.At(at).ch != '.') c.moveFrom = at;
            break;
        case Pen::Link: {
            const char ch = doc.At(at).ch;
            if (IsButtonLetter(ch)) {
                // A second tap on the chosen button lets it go.
                c.linkButton = c.linkButton == ch ? 0 : ch;
                if (c.linkButton) c.message = fmt::format("button {}: now tap its doors in order", ch);
            } else if (IsDoorLetter(ch) && c.linkButton) {
                Note(c, c.editor.ToggleLink(c.linkButton, ch));
            } else {
                // Reached by a tap on another kind of cell, and by a door while no button is
                // chosen.
                c.linkButton = 0;
            }
            break;
        }
    }
}

void PenDrag(EditorContext& c, engine::CellPos at) {
    // Cells off the board are passed over, so a drag may leave the board and come back in the same
    // stroke.
    if (c.pen == Pen::Paint && Drags(c.tool) && c.editor.Doc().Contains(at)) Note(c, c.editor.Paint(c.tool, at));
}

void PenUp(EditorContext& c, engine::CellPos at) {
    // Also reached after a press off the board, which opened no stroke.
    if (c.pen == Pen::Paint) c.editor.EndStroke();
    if (c.pen == Pen::Move && c.moveFrom) {
        // Letting go on the same cell or off the board drops the piece where it was, without an
        // edit.
        if (c.editor.Doc().Contains(at) && !(at == *c.moveFrom)) Note(c, c.editor.Move(*c.moveFrom, at));
        c.moveFrom.reset();
    }
}

// Closes the stroke but keeps what it painted; taking that back is left to the caller.
void PenCancel(EditorContext& c) {
    if (c.pen == Pen::Paint) c.editor.EndStroke();
    c.moveFrom.reset();
}

namespace {

// The name from the keys, where the platform cannot ask for a line of
// text: letters, digits, space, '-' and '.'; Backspace takes the last
// character off.
void Type(EditorContext& c, const engine::InputSystem& in) {
    const auto pressed = [&](std::string_view key) {
        return in.WasPressedThisFrame(std::string("<Keyboard>/") + std::string(key));
    };
    // A reference into c.typing, so the branches that reset it must return at once. Escape loses
    // only this copy; the document's name changes on Enter.
    std::string& name = *c.typing;
    if (pressed("escape")) {
        c.typing.reset();
        return;
    }
    if (pressed("enter")) {
        c.message = c.editor.SetName(name);
        c.typing.reset();
        return;
    }
    // In UTF-8 the bytes after a character's first have 10 as their top bits. For a two-byte
    // character C3 A9 the loop steps back from A9 to C3, and both bytes go.
    if (pressed("backspace") && !name.empty()) {
        // Whole characters, so a name in any script shortens cleanly.
        std::size_t end = name.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
        name.erase(end);
    }
    const bool shift = in.IsPressed("<Keyboard>/leftShift") || in.IsPressed("<Keyboard>/rightShift");
    for (char ch = 'a'; ch <= 'z'; ++ch)
        if (pressed(std::string(1, ch))) name += shift ? static_cast<char>(ch - 'a' + 'A') : ch;
    for (char ch = '0'; ch <= '9'; ++ch)
        if (pressed(std::string(1, ch))) name += ch;
    if (pressed("space")) name += ' ';
    if (pressed("minus")) name += '-';
    if (pressed("period")) name += '.';
    // The limit counts bytes, not characters.
    if (name.size() > 200) name.resize(200);
}

}  // namespace

// Null for a pointer that is not down, such as a mouse that only hovers. The result is good only
// until the list changes.
EditorInput::Finger* EditorInput::Find(int id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void EditorInput::OnPointerDown(const engine::PointerEventData& e) {
    // Recorded even without a view, so that the list matches the pointers that are down.
    fingers_.push_back({e.pointerId, e.position, e.button});
    if (!view) return;
    if (fingers_.size() == 2 && drawing_) {
        // The first finger's stroke was the start of a pinch.
        const std::uint64_t start = strokeRevision_;
        // The stroke is closed first and then undone. The revision is compared because a stroke
        // that changed nothing must not make Undo take back an earlier edit.
        PenCancel(*context);
        if (context->editor.Revision() != start) context->editor.Undo();
        drawing_ = false;
    }
    if (fingers_.size() >= 2) pinched_ = true;
    if (fingers_.size() == 1 && e.button == engine::PointerButton::Left && !pinched_) {
        last_ = view->CellAt(e.position);
        // Taken before PenDown, which may already paint the first cell; that change has to count
        // as part of the stroke.
        strokeRevision_ = context->editor.Revision();
        drawing_ = true;
        PenDown(*context, last_);
    }
}

void EditorInput::Pinch(const Finger& moved, Vec2 to) {
    // Pan is kept in cells, so pixel distances are divided by this; the lower bound of 1 keeps the
    // division sound.
    const float ppc = std::max(1.0f, view->PixelsPerCell());
    if (fingers_.size() == 1) {
        // A right or middle drag pans.
        context->pan -= (to - moved.at) / ppc;
        return;
    }
    const Finger& other = fingers_[0].id == moved.id ? fingers_[1] : fingers_[0];
    // Zoom follows the ratio of the distances: fingers going from 100 to 150 pixels apart multiply
    // it by 1.5. The lower bounds cover two fingers on one point, and Fit limits the result later.
    const float before = std::max(1.0f, (moved.at - other.at).Magnitude());
    const float after = std::max(1.0f, (to - other.at).Magnitude());
    context->zoom *= after / before;
    // When one of two fingers moves, the point midway moves half as far, so the board follows
    // that. At 80 pixels a cell, a finger going 40 to the right lowers pan.x by 0.25.
    context->pan -= (to - moved.at) * 0.5f / ppc;
}

void EditorInput::OnPointerMove(const engine::PointerEventData& e) {
    Finger* f = Find(e.pointerId);
    if (f == nullptr || !view) return;
    if (fingers_.size() >= 2 || f->button != engine::PointerButton::Left) {
        Pinch(*f, e.position);
    } else if (drawing_) {
        // Every cell on the way, so a quick drag leaves no gaps.
        const engine::CellPos to = view->CellAt(e.position);
        // The longer axis sets the number of steps. From (2, 2) to (5, 3) there are three,
        // visiting (3, 2), (4, 3) and (5, 3). Within the same cell there are none, so nothing is
        // divided by zero.
        const int steps = std::max(std::abs(to.x - last_.x), std::abs(to.y - last_.y));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const engine::CellPos c{last_.x + static_cast<int>(std::lround((to.x - last_.x) * t)),
                                    last_.y + static_cast<int>(std::lround((to.y - last_.y) * t))};
            PenDrag(*context, c);
        }
        last_ = to;
    }
    // Stored last, because Pinch needs the old position to work out the movement.
    f->at = e.position;
}

void EditorInput::OnPointerUp(const engine::PointerEventData& e) {
    // Has to come before the finger is erased, as it tests for exactly one. After a pinch drawing_
    // is false, so the finger left over neither paints nor ends a stroke.
    if (drawing_ && fingers_.size() == 1 && view) PenUp(*context, view->CellAt(e.position));
    drawing_ = false;
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == e.pointerId; });
    if (fingers_.empty()) pinched_ = false;
}

void EditorInput::Update() {
    const engine::InputSystem& in = GetScene().Input();
    const auto pressed = [&](std::string_view key) {
        return in.WasPressedThisFrame(std::string("<Keyboard>/") + std::string(key));
    };
    const auto pad = [&](std::string_view control) {
        return in.WasPressedThisFrame(std::string("<Gamepad>/") + std::string(control));
    };
    EditorContext& c = *context;
    if (c.typing) {
        Type(c, in);
        return;
    }
    const Document& doc = c.editor.Doc();
    // One step a frame: when several directions are pressed together the last test that holds
    // wins, so there are no diagonals.
    engine::CellPos step{};
    if (pressed("leftArrow") || pressed("a") || pad("dpad/left")) step = {-1, 0};
    if (pressed("rightArrow") || pressed("d") || pad("dpad/right")) step = {1, 0};
    if (pressed("upArrow") || pressed("w") || pad("dpad/up")) step = {0, 1};
    if (pressed("downArrow") || pressed("s") || pad("dpad/down")) step = {0, -1};
    if (!(step == engine::CellPos{})) {
        // The first press only brings the cursor up where it is; it moves from the second on.
        if (c.cursorShown) {
            c.cursor = {std::clamp(c.cursor.x + step.x, 0, doc.width - 1),
                        std::clamp(c.cursor.y + step.y, 0, doc.height - 1)};
            // Holding the action key paints along the way, as a drag would.
            if (in.IsPressed("<Keyboard>/space") || in.IsPressed("<Gamepad>/buttonSouth")) PenDrag(c, c.cursor);
        }
        c.cursorShown = true;
    }
    // Done each frame because the board may have changed size under the cursor. The inner max
    // keeps the bounds in order when a side is 0.
    c.cursor = {std::clamp(c.cursor.x, 0, std::max(0, doc.width - 1)),
                std::clamp(c.cursor.y, 0, std::max(0, doc.height - 1))};
    const bool act = pressed("space") || pressed("enter") || pad("buttonSouth");
    if (act && c.pen == Pen::Move) {
        // With a cursor a move takes two presses: pick up, then put down.
        c.cursorShown = true;
        if (c.moveFrom) {
            if (!(*c.moveFrom == c.cursor)) Note(c, c.editor.Move(*c.moveFrom, c.cursor));
            c.moveFrom.reset();
        } else if (doc.At(c.cursor).ch != '.') {
            c.moveFrom = c.cursor;
        }
    } else if (act) {
        c.cursorShown = true;
        PenDown(c, c.cursor);
    }
    // The Move pen is left out because PenUp ends a move: releasing the key after picking up would
    // drop the piece before the second press.
    if (c.pen != Pen::Move &&
        (in.WasReleasedThisFrame("<Keyboard>/space") || in.WasReleasedThisFrame("<Keyboard>/enter") ||
         in.WasReleasedThisFrame("<Gamepad>/buttonSouth")))
        PenUp(c, c.cursor);
    static constexpr Tool kNumbered[] = {Tool::Wall,      Tool::Block,      Tool::CutOffHand,   Tool::LeftBase,
                                         Tool::RightBase, Tool::HoldButton, Tool::ToggleButton, Tool::DoorClosed,
                                         Tool::DoorOpen,  Tool::Erase};
    // Keys 1 to 9 take the first nine tools, and the last index, 9, gives (9 + 1) % 10 = 0, so key
    // 0 erases.
    for (int i = 0; i < 10; ++i)
        if (pressed(std::to_string((i + 1) % 10))) {
            c.pen = Pen::Paint;
            c.tool = kNumbered[i];
        }
    if (pressed("m")) c.pen = Pen::Move;
    if (pressed("k")) c.pen = Pen::Link;
    if (pressed("z") || pressed("u") || pad("buttonWest")) c.editor.Undo();
    if (pressed("y") || pad("buttonNorth")) c.editor.Redo();
    if (pressed("delete") || pressed("backspace")) Note(c, c.editor.Delete(c.cursor));
    if (pressed("equals") || pressed("numpadPlus")) c.zoom *= 1.25f;
    if (pressed("minus") || pressed("numpadMinus")) c.zoom /= 1.25f;
    if (pad("rightShoulder") || pad("leftShoulder")) {
        // The pad cycles through the painting tools.
        int i = 0;
        while (i < 10 && kNumbered[i] != c.tool) ++i;
        // Adding 9 modulo 10 is one step back: from Wall at 0 it goes to Erase at 9.
        const int next = (i + (pad("rightShoulder") ? 1 : 9)) % 10;
        c.pen = Pen::Paint;
        c.tool = kNumbered[next];
    }
    // Adds up the scroll of the controls found; a power makes equal turns up and down cancel out.
    // A reading of 2 multiplies zoom by about 1.32.
    if (const float wheel =
            [&] {
                float y = 0;
                for (const engine::InputControl* s : in.ResolvePath("<Mouse>/scroll")) y += s->ReadVec2().y;
                return y;
            }();
        wheel != 0.0f)
        c.zoom *= std::pow(1.15f, wheel);
    // Commands beyond the board go to the owner by key name; the pad's start and select stand in
    // for "p" and "escape".
    if (onCommand) {
        for (std::string_view key : {"p", "o", "escape", "c", "v"})
            if (pressed(key)) onCommand(key);
        if (pad("start")) onCommand("p");
        if (pad("select")) onCommand("escape");
    }
}

}  // namespace halfway::editor
