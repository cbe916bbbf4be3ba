#pragma once

#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "engine/math/color.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace halfway {

class Level;

// One button's mark: a symbol in a colour. The colours are the Okabe-Ito set,
// chosen to stay apart for the common colour-vision deficiencies; the symbols
// keep the pairs apart in greyscale as well.
struct LinkMark {
    const char* symbol;  // art below assets/marks/
    Color color;
};

// The marks in the order buttons take them; past the last they repeat.
const std::vector<LinkMark>& LinkMarks();
const LinkMark& LinkMarkFor(int buttonIndex);

// One button and the door cells it drives, as the level lists them.
struct MarkedButton {
    CellPos button;
    std::vector<CellPos> doors;
};

// Ties each button to its doors on the board: the button and every door it
// drives carry the same mark in a cell corner, drawn above hands and arms so
// it always shows. Over each door a frame tells its state even when a hand, an
// arm or a base covers it. When a door opens or closes its marks pulse, and so
// does the mark of its button when the button flips. It only watches the
// board; the rules never see it.
class DoorLinks : public Component {
public:
    static constexpr std::string_view kTypeName = "DoorLinks";

    Ref<Level> level;
    std::vector<MarkedButton> buttons;
    float markSize = 0.4f;   // cells
    float pulseTime = 0.4f;  // seconds
    int sortingOrder = 36;   // above the hand layer, below the length labels

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Mark {
        Ref<engine::SceneObject> object;
        float pulse = -1.0f;  // seconds since the pulse began; < 0 when still
    };
    struct Cell {
        CellPos at;
        TileRef shown = nullptr;            // the button-layer tile last seen
        std::vector<int> marks;             // into marks_
        Ref<engine::SpriteRenderer> frame;  // doors only
    };

    void Watch(Cell& cell, bool isDoor);
    void Build();

    std::vector<Mark> marks_;
    std::vector<Cell> buttonCells_;
    std::vector<Cell> doorCells_;
    bool built_ = false;
};

}  // namespace halfway
