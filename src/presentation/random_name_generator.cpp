/*
 * Registers one name generator in the game context and builds names by joining two random picks
 * from the word list. A second instance removes itself in Awake.
 */
#include "presentation/random_name_generator.h"

#include "board/game_context.h"
#include "common/extentions.h"
#include "engine/scene/scene.h"

namespace halfway {

void RandomNameGenerator::Awake() {
    if (Game(*this).randomNameGenerator && Game(*this).randomNameGenerator.Get() != this) {
        GetScene().Destroy(*this);  // the object stays
        return;
    }
    Game(*this).randomNameGenerator = this;
}

void RandomNameGenerator::Start() { (void)GetRandomName(); }

std::string RandomNameGenerator::GetRandomName() {
    // Split at every comma, keeping empty pieces and line breaks as they are.
    m_WordList.clear();
    std::string::size_type from = 0;
    while (true) {
        const auto comma = nameText.find(',', from);
        // At the last piece comma is npos, and substr cuts the oversized count to what is left.
        // "a,,b" gives "a", "" and "b"; an empty text gives one empty piece, so the list is never
        // empty.
        m_WordList.push_back(nameText.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    const std::string& first = Extentions::GetRandom(m_WordList);
    const std::string& second = Extentions::GetRandom(m_WordList);
    return first + second;
}

}  // namespace halfway
