#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/game_types.h"

namespace halfway {

// Makes two-word names from a comma-separated word list.
class RandomNameGenerator : public Component {
public:
    static constexpr std::string_view kTypeName = "RandomNameGenerator";

    std::string nameText;  // the word list asset's text
    std::vector<std::string> m_WordList;

    std::string GetRandomName();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace halfway
