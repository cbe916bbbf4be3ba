// The window backend's start: what it leaves until the first picture is up.
#include "engine/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "common/quiet_log.h"

namespace {

// Opening the pad subsystem takes a while (device scans); the first frame
// does not wait for it, and pads are looked for right after it.
TEST(SdlBackend, LooksForPadsOnlyOnceTheFirstFrameIsPresented) {
    test::QuietLog quiet;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string error;
    engine::SdlOptions options;
    options.vsync = false;
    auto backend = engine::SdlBackend::Create(options, error);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_EQ(backend->StartupSeconds(), 0.0) << "nothing presented yet";
    backend->Frame(1.0f / 60.0f);
    EXPECT_GT(backend->StartupSeconds(), 0.0);
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    backend.reset();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
