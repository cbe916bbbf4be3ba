#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/game_types.h"
#include "board/sfx.h"
#include "engine/event/connection.h"
#include "engine/grid/grid_layer.h"

namespace halfway {

class HandMovement;
class Level;

// Lets the picture catch up with the board: the rules move tiles from cell to
// cell at once, and this slides their pictures there over `slideTime`, so a
// hand, its arm, a pushed block or a pushed base is seen travelling. A refused
// step nudges the hand toward the cell it could not enter. Nothing here holds
// input back or touches the board; it only offsets what the hand and element
// layers draw. With reduced motion (background held still or particles off)
// there are no slides and no nudges.
class BoardMotion : public Component {
public:
    static constexpr std::string_view kTypeName = "BoardMotion";

    Ref<Level> level;
    float slideTime = 0.1f;    // seconds; never longer than 80% of a step's pacing
    float nudgeTime = 0.16f;   // seconds
    float nudgeReach = 0.18f;  // cells

    // Where the picture of a tile on the hand or element layer is drawn,
    // relative to its cell, this frame.
    Vec2 HandOffset(CellPos cell) const;
    Vec2 ElementOffset(CellPos cell) const;

    // True while anything is still sliding or nudging.
    bool Moving() const;

    static bool ReducedMotion(const engine::Scene& scene);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Slide {
        Vec2 from;  // offset at the start, cells
        float age = 0.0f;
        float time = 0.1f;
        bool nudge = false;  // out and back instead of in
    };
    using Slides = std::unordered_map<CellPos, Slide>;

    void OnPlaySFX(SFX value);
    void Watch(HandMovement& hand, std::vector<CellPos>& before, Slide& label);
    static void PlaceLabel(HandMovement& hand, const Slide& label);
    void SlideElements(CellPos into, CellPos step, float time);
    void Remember();
    float TimeFor(const HandMovement& hand) const;
    static Vec2 OffsetOf(const Slides& slides, CellPos cell);
    static void Age(Slides& slides, float dt);

    Slides hands_;
    Slides elements_;
    std::vector<CellPos> leftBefore_, rightBefore_;
    Slide leftLabel_{{}, 1.0f, 0.0f, false}, rightLabel_{{}, 1.0f, 0.0f, false};
    std::unordered_map<CellPos, TileRef> elementsBefore_;
    bool reduced_ = false;
    engine::Connection playSFX_;
};

// Hooks the level's hand and element renderers, made already, to a BoardMotion.
void DrawWithMotion(Level& level, BoardMotion& motion);

}  // namespace halfway
