/*
 * Draws the document as tile layers with a set of small overlay objects on top. Start makes five
 * layers that last as long as the view. After that LateUpdate compares the document's revision and
 * a key of the editor's other drawn state with the pair last drawn, and calls Redraw when either
 * differs. Redraw does not patch the old picture: it clears the layers, fills them again from the
 * document, and puts a new overlay object in place of the old one.
 */
#include "editor/editor_board_view.h"

#include <cmath>

#include "common/game_colors.h"
#include "editor/validation.h"
#include "engine/grid/grid_layer.h"
#include "engine/render/grid_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "setup/palette.h"

namespace halfway::editor {

namespace {

// Drawing order, floor first; the overlays above everything of the board.
enum Order { kFloor = 0, kButtons = 10, kElements = 20, kHands = 30, kLinks = 40, kLetters = 45, kMarks = 50 };

// The layers are handed this asset's address, so it is static: built on the first call and kept
// until the program ends.
const TileAsset& FloorTile() {
    static const TileAsset floor("floor", "tiles/floor");
    return floor;
}

// Each button's links in a colour of their own, so crossing lines part.
constexpr engine::Color kLinkColors[] = {colors::Hex(0xFFD166), colors::Hex(0x06D6A0), colors::Hex(0xEF476F),
                                         colors::Hex(0x118AB2), colors::Hex(0xF78C6B), colors::Hex(0xB388EB)};

float BaseAngle(StartDirection d, bool left) {
    // handBase's arm leaves it to the left at 0, handBaseR's to the right.
    const float fromLeft = d == StartDirection::Left    ? 0.0f
                           : d == StartDirection::Down  ? 90.0f
                           : d == StartDirection::Right ? 180.0f
                                                        : 270.0f;
    // The two pictures start half a turn apart, hence the extra 180 for the right base. fmod
    // brings the sum back under a full turn: Right gives 180 + 180 = 360, so 0, and Up gives 270 +
    // 180 = 450, so 90.
    return left ? fromLeft : std::fmod(fromLeft + 180.0f, 360.0f);
}

float HandAngle(StartDirection d) {
    // The hand points up at 0; turns are counter-clockwise.
    return d == StartDirection::Up     ? 0.0f
           : d == StartDirection::Left ? 90.0f
           : d == StartDirection::Down ? 180.0f
                                       : 270.0f;
}

// A cell is one world unit wide and starts at its own coordinates, so cell (2, 0) has its centre
// at (2.5, 0.5). EditorCamera::CellAt relies on the same layout when it rounds down.
engine::Vec3 Center(engine::CellPos c) {
    return {static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f, 0.0f};
}

// The object hangs under the given parent and nobody keeps a pointer to it; it goes when Redraw
// replaces that parent.
void Sprite(engine::Scene& scene, engine::SceneObject& parent, engine::Vec3 at, engine::Vec2 size, engine::Color color,
            int order, const char* image = "ui/panel") {
    engine::SceneObject& o = scene.CreateObject("Mark", &parent);
    o.SetLocalPosition(at);
    auto& s = o.AddComponent<engine::SpriteRenderer>();
    s.image = image;
    s.size = size;
    s.color = color;
    s.sortingOrder = order;
}

void Label(engine::Scene& scene, engine::SceneObject& parent, engine::Vec3 at, std::string text, engine::Color color,
           float size) {
    engine::SceneObject& o = scene.CreateObject("Letter", &parent);
    o.SetLocalPosition(at);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {0.6f, 0.4f};
    auto& label = o.AddComponent<engine::TextLabel>();
    label.text = std::move(text);
    label.fontSize = size;
    label.minPixelSize = 10.0f;
    label.color = color;
    label.shadowColor = colors::Hex(0x2B2D42, 0.9f);
    label.alignment = engine::TextAlignment::MiddleCenter;
    label.sortingOrder = kLetters;
}

// A dotted line between two cell centres.
void Line(engine::Scene& scene, engine::SceneObject& parent, engine::CellPos from, engine::CellPos to,
          engine::Color color) {
    const engine::Vec3 a = Center(from), b = Center(to);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Steps are about 0.22 of a cell. Neighbouring cells are 1 apart, so 1 / 0.22 gives 4 steps
    // and dots at a quarter, a half and three quarters. The loop leaves out both ends, and with a
    // single step it draws nothing, which also covers a length of zero.
    const int dots = std::max(1, static_cast<int>(length / 0.22f));
    for (int i = 1; i < dots; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(dots);
        Sprite(scene, parent, {a.x + dx * t, a.y + dy * t, 0.0f}, {0.13f, 0.13f}, color, kLinks);
    }
}

// Tiles and renderer sit on one object, so colour and order apply to a whole layer. That is why
// each hand gets a layer of its own. The returned pointer does not own the layer.
GridLayer* MakeLayer(engine::Scene& scene, engine::SceneObject& parent, const char* name, int order,
                     engine::Color color = engine::Color::White()) {
    engine::SceneObject& o = scene.CreateObject(name, &parent);
    GridLayer& layer = o.AddComponent<GridLayer>();
    auto& renderer = o.AddComponent<engine::GridRenderer>();
    renderer.sortingOrder = order;
    renderer.color = color;
    return &layer;
}

}  // namespace

// Redraw does nothing while floor_ is null, so a call before Start has no effect, and the layers
// must exist before the call at the end. The overlay object made here is only a first one for
// Redraw to replace.
void EditorBoardView::Start() {
    engine::Scene& scene = GetScene();
    floor_ = MakeLayer(scene, Owner(), "FloorLayer", kFloor);
    buttons_ = MakeLayer(scene, Owner(), "ButtonLayer", kButtons);
    elements_ = MakeLayer(scene, Owner(), "ElementLayer", kElements);
    left_ = MakeLayer(scene, Owner(), "LeftHandLayer", kHands, colors::kLeftHand);
    right_ = MakeLayer(scene, Owner(), "RightHandLayer", kHands + 1, colors::kRightHand);
    overlays_ = &scene.CreateObject("Overlays", &Owner());
    Redraw();
}

// Folds the drawn state that the document's revision does not cover into one number: each step
// multiplies by a factor and adds the next field. Cursor (3, 2) gives 3 * 131 + 2 = 395. Whatever
// else Redraw starts to read from the context must be added here, or its change will not show
// until something else changes. Zoom and pan are left out because only the camera uses them.
std::uint64_t EditorBoardView::StateKey() const {
    const EditorContext& c = *context;
    std::uint64_t key = static_cast<std::uint64_t>(c.cursor.x) * 131 + static_cast<std::uint64_t>(c.cursor.y);
    key = key * 7 + static_cast<std::uint64_t>(c.pen);
    key = key * 131 + static_cast<std::uint64_t>(c.linkButton);
    key = key * 2 + (c.cursorShown ? 1 : 0);
    // The 1 added keeps cell (0, 0) apart from no cell at all, which counts as 0. With coordinates
    // below 64 the largest value is 63 * 64 + 63 + 1 = 4096, still under the factor 4099.
    key = key * 4099 + (c.moveFrom ? static_cast<std::uint64_t>(c.moveFrom->x * 64 + c.moveFrom->y + 1) : 0);
    // The problem's mark waits for the proof of this very revision.
    key = key * 8 + static_cast<std::uint64_t>(c.proof.GetState());
    key = key * 1000003 + c.provenRevision;
    return key;
}

// Both tests read the context, so it has to be set before the first frame.
void EditorBoardView::LateUpdate() {
    if (context->editor.Revision() != drawnRevision_ || StateKey() != drawnState_) Redraw();
}

void EditorBoardView::Redraw() {
    if (!context || !floor_) return;
    const Document& doc = context->editor.Doc();
    // Noted here and not in LateUpdate, so that a direct call to Redraw is not repeated on the
    // next frame. The test for the broken cell's mark further down also compares against this
    // revision.
    drawnRevision_ = context->editor.Revision();
    drawnState_ = StateKey();
    const Palette& p = GamePalette();
    // Tiles are set only where something stands, so without this a piece that was erased or moved
    // would stay in the picture.
    for (GridLayer* layer : {floor_, buttons_, elements_, left_, right_}) layer->ClearAll();
    // Puts one character on the layer it belongs to. It serves both a cell's own character and the
    // piece placed on it; '.' falls through to the default and leaves only the floor.
    const auto piece = [&](engine::CellPos at, char c) {
        switch (c) {
            case '#':
                elements_->SetTile(at, p.wall);
                break;
            case 'B':
                elements_->SetTile(at, p.pushable);
                break;
            case 'H':
                elements_->SetTile(at, p.pushableHand);
                break;
            case 'L':
                left_->SetTile(at, p.handBase);
                left_->SetOrientation(at, {0, 0, BaseAngle(doc.left.direction, true)});
                break;
            case 'R':
                right_->SetTile(at, p.handBaseR);
                right_->SetOrientation(at, {0, 0, BaseAngle(doc.right.direction, false)});
                break;
            default:
                break;
        }
    };
    for (int y = 0; y < doc.height; ++y)
        for (int x = 0; x < doc.width; ++x) {
            const engine::CellPos at{x, y};
            const Cell& c = doc.At(at);
            floor_->SetTile(at, &FloorTile());
            if (IsButtonLetter(c.ch)) {
                const ButtonLine* b = doc.Button(c.ch);
                // A letter on the board may have no button line; it is then drawn as a hold
                // button.
                buttons_->SetTile(at, b && b->kind == ButtonKind::Toggle ? p.buttonToggle : p.button);
            } else if (IsDoorLetter(c.ch)) {
                buttons_->SetTile(at, doc.DoorOpen(c.ch) ? p.doorOpen : p.doorClosed);
            } else {
                piece(at, c.ch);
            }
            // Buttons and doors have their own layer below the pieces, so a 'B' placed on 'a'
            // leaves the button's tile in place underneath.
            if (c.placed) piece(at, c.placed);
        }
    // Each hand at the cell it starts in.
    for (const bool isLeft : {true, false}) {
        const auto base = doc.Find(isLeft ? 'L' : 'R');
        // A level in the making may lack a base; its hand is then not drawn.
        if (!base) continue;
        const HandSettings& h = isLeft ? doc.left : doc.right;
        const engine::CellPos first = *base + StepOf(h.direction);
        // A base at the edge can face outwards, and its first cell is then off the board.
        if (!doc.Contains(first)) continue;
        GridLayer* layer = isLeft ? left_ : right_;
        layer->SetTile(first, p.hand);
        layer->SetOrientation(first, {0, 0, HandAngle(h.direction)});
    }

    engine::Scene& scene = GetScene();
    // Letters, link dots and marks all hang under this one object, so replacing it clears them
    // together. It is destroyed at once so that old and new marks do not share a frame.
    if (engine::SceneObject* old = overlays_.Get()) scene.DestroyImmediate(*old);
    engine::SceneObject& marks = scene.CreateObject("Overlays", &Owner());
    overlays_ = &marks;
    // Letters, small in the top-left corner so the tile still shows.
    for (int y = 0; y < doc.height; ++y)
        for (int x = 0; x < doc.width; ++x) {
            const char ch = doc.At({x, y}).ch;
            if (IsButtonLetter(ch) || IsDoorLetter(ch))
                Label(scene, marks, Center({x, y}) + engine::Vec3{-0.28f, 0.28f, 0.0f}, std::string(1, ch),
                      colors::kText, 0.3f);
        }
    // Lines from each button to its doors, numbered in order.
    for (std::size_t i = 0; i < doc.buttons.size(); ++i) {
        const ButtonLine& b = doc.buttons[i];
        const auto at = doc.Find(b.letter);
        // A button line can outlast its letter on the board; with no cell to start from there is
        // nothing to draw.
        if (!at) continue;
        // The colour follows the place in the button list and repeats after six: the seventh
        // button has the first one's colour again.
        const engine::Color color = kLinkColors[i % std::size(kLinkColors)];
        for (std::size_t d = 0; d < b.doors.size(); ++d) {
            // A door letter may cover several cells. Each gets a line, but only the first gets the
            // number. With doors "CA", C is labelled 1 and A is labelled 2.
            const auto cells = doc.CellsOf(b.doors[d]);
            for (const engine::CellPos door : cells) Line(scene, marks, *at, door, color);
            if (!cells.empty())
                Label(scene, marks, Center(cells.front()) + engine::Vec3{0.28f, -0.28f, 0.0f}, std::to_string(d + 1),
                      color, 0.28f);
        }
    }
    // Tints a whole cell. The positions come from the context and not from the document, so they
    // are checked against the board's present size.
    const auto mark = [&](engine::CellPos c, engine::Color color) {
        if (doc.Contains(c)) Sprite(scene, marks, Center(c), {1.0f, 1.0f}, color, kMarks);
    };
    // The cell the reader's complaint is about.
    if (context->proof.GetState() == LevelProof::State::Broken && context->proof.Fault() &&
        context->proof.Fault()->cell && context->provenRevision == drawnRevision_)
        mark(*context->proof.Fault()->cell, colors::Hex(0xE63946, 0.55f));
    // The chosen button is marked only under the Link pen, since linkButton can keep its value
    // while another pen is in use; 0 means none.
    if (context->pen == Pen::Link && context->linkButton)
        if (const auto at = doc.Find(context->linkButton)) mark(*at, colors::Hex(0xFFD166, 0.45f));
    if (context->moveFrom) mark(*context->moveFrom, colors::Hex(0x06D6A0, 0.45f));
    if (context->cursorShown) mark(context->cursor, colors::Hex(0xF3EBDD, 0.35f));
}

}  // namespace halfway::editor
