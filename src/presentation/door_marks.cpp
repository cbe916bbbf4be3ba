/*
 * Marks each button and the doors it drives with the same coloured symbol, pulses the marks when a
 * tile changes, and draws a frame on doors that need one. Start calls Build, which creates the
 * badges and one Cell record for each distinct position, and then notes the tiles shown at that
 * moment. From then on LateUpdate compares every cell with its last seen tile and moves the pulses
 * along. Cells name their marks by index into marks_, so its entries must keep their places.
 */
#include "presentation/door_marks.h"

#include <algorithm>
#include <cmath>

#include "board/game_context.h"
#include "board/level.h"
#include "board/tile_pool.h"
#include "common/game_colors.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace halfway {
namespace {

constexpr float kPi = 3.14159265f;

// Corner of a cell where its marks sit, in cells from the lower-left corner;
// a door driven by several buttons lines them up leftwards along its top.
Vec2 MarkCenter(CellPos cell, int slot, float size) {
    // With a size of 0.3 the inset is 0.19: slot 0 is centred 0.81 into the cell both ways, and
    // slot 1 sits 0.32 further left, at 0.49.
    const float inset = 0.04f + size * 0.5f;
    return {static_cast<float>(cell.x) + 1.0f - inset - static_cast<float>(slot) * (size + 0.02f),
            static_cast<float>(cell.y) + 1.0f - inset};
}

bool IsDoor(TileRef t, const TilePool& pool) {
    return Level::Match(t, pool.doorClosed) || Level::Match(t, pool.doorOpen);
}

}  // namespace

// The list is built on the first call and lives as long as the program, so the references
// LinkMarkFor hands out stay valid.
const std::vector<LinkMark>& LinkMarks() {
    // Okabe-Ito, ordered so the first few (most levels have one to four
    // buttons) differ most in lightness as well as in hue.
    static const std::vector<LinkMark> marks = {
        {"circle", colors::Hex(0x0072B2)},  {"triangle", colors::Hex(0xE69F00)}, {"square", colors::Hex(0x009E73)},
        {"diamond", colors::Hex(0xCC79A7)}, {"star", colors::Hex(0xF0E442)},     {"plus", colors::Hex(0x56B4E9)},
        {"hexagon", colors::Hex(0xD55E00)},
    };
    return marks;
}

// Indices wrap round the seven marks, so an eighth button (index 7) shares the circle with the
// first. Adding n before the second remainder keeps negative indices in range: -1 gives 6.
const LinkMark& LinkMarkFor(int buttonIndex) {
    const auto& marks = LinkMarks();
    const int n = static_cast<int>(marks.size());
    return marks[static_cast<std::size_t>(((buttonIndex % n) + n) % n)];
}

void DoorLinks::Build() {
    built_ = true;
    engine::Scene& scene = GetScene();
    // Finds the record for a position or adds one, so a door named by several buttons has a single
    // record. The reference holds until the next record is added to the same list.
    auto cellOf = [](std::vector<Cell>& cells, CellPos at) -> Cell& {
        for (Cell& c : cells)
            if (c.at == at) return c;
        cells.push_back(Cell{at, nullptr, {}, {}});
        return cells.back();
    };
    // Returns an index, not a reference, because marks_ may move its entries as it grows.
    auto addMark = [&](int button, CellPos cell, int slot) {
        const LinkMark& look = LinkMarkFor(button);
        engine::SceneObject& badge = scene.CreateObject("LinkMark", &Owner());
        const Vec2 at = MarkCenter(cell, slot, markSize);
        badge.SetLocalPosition({at.x, at.y, 0.0f});
        auto& back = badge.AddComponent<engine::SpriteRenderer>();
        back.image = "marks/badge";
        back.size = {markSize, markSize};
        back.sortingOrder = sortingOrder;
        // The symbol is a child of its badge, so scaling the badge in a pulse scales both.
        auto& symbol = scene.CreateObject("Symbol", &badge).AddComponent<engine::SpriteRenderer>();
        symbol.image = std::string("marks/") + look.symbol;
        symbol.size = {markSize, markSize};
        symbol.color = look.color;
        symbol.sortingOrder = sortingOrder + 1;
        marks_.push_back({&badge});
        return static_cast<int>(marks_.size()) - 1;
    };
    for (std::size_t b = 0; b < buttons.size(); ++b) {
        const int index = static_cast<int>(b);
        cellOf(buttonCells_, buttons[b].button).marks.push_back(addMark(index, buttons[b].button, 0));
        for (CellPos door : buttons[b].doors) {
            Cell& cell = cellOf(doorCells_, door);
            // The marks already on the door give the next free slot: driven by buttons 0 and 2, it
            // has them in slots 0 and 1.
            cell.marks.push_back(addMark(index, door, static_cast<int>(cell.marks.size())));
        }
    }
    // Runs after all links are read, so a door has one frame however many buttons drive it. The
    // frame is sorted below the badges.
    for (Cell& door : doorCells_) {
        engine::SceneObject& frame = scene.CreateObject("DoorFrame", &Owner());
        frame.SetLocalPosition({static_cast<float>(door.at.x) + 0.5f, static_cast<float>(door.at.y) + 0.5f, 0.0f});
        auto& sprite = frame.AddComponent<engine::SpriteRenderer>();
        sprite.sortingOrder = sortingOrder - 2;
        door.frame = &sprite;
    }
}

void DoorLinks::Start() {
    Build();
    // What the board shows now is the start: nothing pulses for it.
    if (const Level* l = level.Get(); l && l->buttonTilemap) {
        for (Cell& c : buttonCells_) c.shown = l->buttonTilemap->GetTile(c.at);
        for (Cell& c : doorCells_) c.shown = l->buttonTilemap->GetTile(c.at);
    }
}

// Restarts the pulse of every mark on the cell when its tile differs from the last one seen, even
// if a pulse is running. For doors it also picks the frame's picture.
void DoorLinks::Watch(Cell& cell, bool isDoor) {
    const Level* l = level.Get();
    const TilePool* pool = Game(*this).tilePool.Get();
    if (l == nullptr || pool == nullptr || !l->buttonTilemap) return;
    const TileRef now = l->buttonTilemap->GetTile(cell.at);
    if (now != cell.shown) {
        // An undo or restart also changes tiles; a pulse then still says which
        // doors changed, which is what the player wants to see.
        for (int m : cell.marks) marks_[static_cast<std::size_t>(m)].pulse = 0.0f;
        cell.shown = now;
    }
    if (!isDoor) return;
    engine::SpriteRenderer* frame = cell.frame.Get();
    if (frame == nullptr) return;
    const bool covered = (l->handTilemap && l->handTilemap->HasTile(cell.at)) ||
                         (l->elementTilemap && l->elementTilemap->HasTile(cell.at));
    // An open door has its frame whether or not something stands in it. A closed one is framed
    // just when a hand or element tile covers it, and a cell that holds no door tile gets no
    // picture.
    if (!IsDoor(now, *pool))
        frame->image.clear();
    else if (Level::Match(now, pool->doorOpen))
        frame->image = "tiles/doorFrameOpen";
    else
        frame->image = covered ? "tiles/doorFrameClosed" : "";
}

void DoorLinks::LateUpdate() {
    if (!built_) return;
    // Tiles are checked before the pulses advance, so a change begins to show in the same frame.
    for (Cell& c : buttonCells_) Watch(c, false);
    for (Cell& c : doorCells_) Watch(c, true);
    const float dt = Time().DeltaTime();
    for (Mark& m : marks_) {
        engine::SceneObject* object = m.object.Get();
        // A negative pulse means the mark is at rest and its scale can be left alone.
        if (object == nullptr || m.pulse < 0.0f) continue;
        m.pulse += dt;
        // The scale swells to 1.5 halfway through and returns. On the last pass it stays at this
        // 1, so the mark ends at exactly its normal size however long that frame was.
        float s = 1.0f;
        if (m.pulse >= pulseTime)
            m.pulse = -1.0f;
        else
            s = 1.0f + 0.5f * std::sin(kPi * m.pulse / pulseTime);
        object->SetLocalScale({s, s, 1.0f});
    }
}

}  // namespace halfway
