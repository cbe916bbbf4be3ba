#pragma once

#include <functional>
#include <string_view>

#include "board/game_types.h"

namespace engine {
class Image;
}

namespace halfway {

// A full-screen image faded away to show the stage, or back to hide it.
class StageCurtain : public Component {
public:
    static constexpr std::string_view kTypeName = "StageCurtain";

    Ref<engine::Image> m_Image;

    void FadeOut(float fadeTime, std::function<void()> callback = {});
    void FadeIn(float fadeTime, std::function<void()> callback = {});
};

}  // namespace halfway
