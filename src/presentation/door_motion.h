#pragma once

#include <string_view>
#include <vector>

#include "board/game_types.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace halfway {

class Level;

// Doors are seen moving: an opening door's bars lift away into the top of its
// cell, and a closing door drops in from above and lands with a thud, over
// whatever lies there, so a cut shows the door falling on the arm. The board
// has changed already; these are pictures drawn above it for a moment.
class DoorMotion : public Component {
public:
    static constexpr std::string_view kTypeName = "DoorMotion";

    Ref<Level> level;
    std::vector<CellPos> doors;
    float dropTime = 0.12f;  // seconds from above the cell to landing
    float holdTime = 0.12f;  // landed, before it fades into the board's own door
    float liftTime = 0.2f;
    int sortingOrder = 33;  // over hands and arms, under the marks

    // A door falling onto `cell` now, whether or not the board keeps it;
    // `order` draws it above something else than the board.
    void Drop(CellPos cell, int order = -1);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Effect {
        Ref<engine::SceneObject> object;
        CellPos cell;
        bool drop = true;
        float age = 0.0f;
    };
    void Lift(CellPos cell);
    engine::SpriteRenderer& Sprite(CellPos cell, const char* name, bool drop, int order);

    std::vector<TileRef> shown_;
    std::vector<Effect> effects_;
};

}  // namespace halfway
