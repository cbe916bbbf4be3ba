// Directions, angles and bends: pure computation shared by every hand rule.
#include <cmath>

#include "board/game_context.h"
#include "hands/hand_movement.h"

namespace halfway {
namespace {

constexpr Vec2 kUp{0, 1};
constexpr Vec2 kDown{0, -1};
constexpr Vec2 kLeft{-1, 0};
constexpr Vec2 kRight{1, 0};

constexpr Vec3 ZAngle(float z) { return {0.0f, 0.0f, z}; }

}  // namespace

Vec2 HandMovement::HandDirectionToVector2(HandDirection d) {
    switch (d) {
        case HandDirection::Up:
            return kUp;
        case HandDirection::Down:
            return kDown;
        case HandDirection::Left:
            return kLeft;
        default:
            return kRight;
    }
}

bool HandMovement::isUp(Vec2 d) { return engine::ApproxEqual(d, kUp); }
bool HandMovement::isDown(Vec2 d) { return engine::ApproxEqual(d, kDown); }
bool HandMovement::isLeft(Vec2 d) { return engine::ApproxEqual(d, kLeft); }
bool HandMovement::isRight(Vec2 d) { return engine::ApproxEqual(d, kRight); }

CellPos HandMovement::v2ToV3Int(Vec2 v) {
    // Towards zero, so (0.9, -0.9) is no offset at all.
    return {static_cast<int>(std::trunc(v.x)), static_cast<int>(std::trunc(v.y)), 0};
}

CellPos HandMovement::GetProjectedPosition(CellPos pos, Vec2 direction) { return pos + v2ToV3Int(direction); }

// Degrees about z, counter-clockwise from up. Whatever is not down, up or left gets right's 270, a
// zero vector included.
Vec3 HandMovement::DirectionToEuler(Vec2 d) {
    if (isDown(d)) return ZAngle(180);
    if (isUp(d)) return ZAngle(0);
    if (isLeft(d)) return ZAngle(90);
    return ZAngle(270);
}

// The two hands mirror each other: for up the left hand's base turns to 270 and the right hand's
// to 90, and for down the reverse. Sideways directions leave it unturned.
Vec3 HandMovement::DirectionToEulerForBase(Vec2 d) const {
    if (isDown(d)) return ZAngle(isLeftHand ? 90.0f : 270.0f);
    if (isUp(d)) return ZAngle(isLeftHand ? 270.0f : 90.0f);
    return ZAngle(0);
}

// Reverses DirectionToEuler for its four angles; an angle that matches none of the three tests
// reads as right.
Vec3 HandMovement::EulerToDirection(Vec3 a) {
    if (engine::ApproxEqual(a, ZAngle(180))) return {0, -1, 0};
    if (engine::ApproxEqual(a, ZAngle(0))) return {0, 1, 0};
    if (engine::ApproxEqual(a, ZAngle(90))) return {-1, 0, 0};
    return {1, 0, 0};
}

// The bend tests name the two sides on which the cell is open, not the turn. An arm that moved
// right came in from the left, so going on downwards opens down and left; moving up and then left
// opens the same two sides.
bool HandMovement::isBendDownLeft(Vec2 direction, Vec3 previousDirection) {
    const Vec2 prev = previousDirection.xy();
    return (isDown(direction) && isRight(prev)) || (isLeft(direction) && isUp(prev));
}

bool HandMovement::isBendDownRight(Vec2 direction, Vec3 previousDirection) {
    const Vec2 prev = previousDirection.xy();
    return (isDown(direction) && isLeft(prev)) || (isRight(direction) && isUp(prev));
}

bool HandMovement::isBendUpLeft(Vec2 direction, Vec3 previousDirection) {
    const Vec2 prev = previousDirection.xy();
    return (isUp(direction) && isRight(prev)) || (isLeft(direction) && isDown(prev));
}

bool HandMovement::isBendUpRight(Vec2 direction, Vec3 previousDirection) {
    const Vec2 prev = previousDirection.xy();
    return (isUp(direction) && isLeft(prev)) || (isRight(direction) && isDown(prev));
}

// The unturned bend tile joins down and right, and each further 90 degrees turns it
// counter-clockwise. The last return is for up-right, but a straight pair would reach it too, so
// callers check for a bend first.
Vec3 HandMovement::BendToEuler(Vec2 newDir, Vec2 prevDir) {
    const Vec3 prev{prevDir};
    if (isBendDownLeft(newDir, prev)) return ZAngle(270);
    if (isBendDownRight(newDir, prev)) return ZAngle(0);
    if (isBendUpLeft(newDir, prev)) return ZAngle(180);
    return ZAngle(90);
}

// Moves from a cell's corner to its centre and drops z: (2, 3) becomes (2.5, 3.5).
Vec3 HandMovement::CorrectPositionalOffset(Vec3 v) { return {v.x + 0.5f, v.y + 0.5f, 0.0f}; }

void HandMovement::RotateTile(CellPos tilePos, Vec3 eulerAngle) {
    level->handTilemap->SetOrientation(tilePos, eulerAngle);
}

// Expects currentHandPos to be the new cell already. Only the cell just left is redrawn here, as
// arm; no hand tile is placed on the new one.
void HandMovement::AddNewArmSegment(Vec2 direction) {
    posDirSteps.emplace_back(currentHandPos, direction);
    --lengthRemaining;
    UpdateLengthText();

    // After the append, size() - 2 is the cell just left. The list must have held an entry before
    // the call, or the unsigned index would wrap round. The stored direction is the way into that
    // cell and the new one the way out: in by right and out by down gives a bend turned to 270.
    const PositionDirection& left = posDirSteps[posDirSteps.size() - 2];
    const Vec2 pd = left.direction;
    const Vec3 pd3{pd};
    const TilePool& pool = *Game(*this).tilePool;
    GridLayer& hands = *level->handTilemap;
    if (isBendDownLeft(direction, pd3) || isBendDownRight(direction, pd3) || isBendUpLeft(direction, pd3) ||
        isBendUpRight(direction, pd3)) {
        hands.SetTile(left.position, pool.armBend);
        RotateTile(left.position, BendToEuler(direction, pd));
    } else {
        hands.SetTile(left.position, pool.armLine);
        // The unturned line tile stands upright, so only sideways moves turn it.
        RotateTile(left.position, ZAngle(isLeft(direction) || isRight(direction) ? 90.0f : 0.0f));
    }
}

// Takes back the list entry and the length but clears no tile, and needs a list that is not empty.
void HandMovement::RemoveArmSegment() {
    posDirSteps.pop_back();
    ++lengthRemaining;
    UpdateLengthText();
}

}  // namespace halfway
