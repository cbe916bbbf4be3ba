#pragma once

namespace halfway {

// Every sound of play. The misspelt buttomPress is kept: it names a stored
// sound slot.
enum class SFX {
    armCut = 0,
    armDisappear = 1,
    blockPush = 2,
    buttomPress = 3,
    doorOpen = 4,
    endingClap = 5,
    endingJingle = 6,
    gameCompleteJingle = 7,
    handMove = 8,
    handNotMove = 9,
    restart = 10,
    undo = 11,
    woosh = 12,
};

inline constexpr int kSfxCount = 13;

}  // namespace halfway
