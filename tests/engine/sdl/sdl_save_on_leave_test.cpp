// The player's settings reach the disk whenever the game may be about to
// die without warning: sent to the background, minimised, losing focus,
// being terminated, or asked to quit.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/quiet_log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/sdl/sdl_backend.h"

namespace {

namespace fs = std::filesystem;

SDL_Event AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// SDL wraps window changes in one outer event type and puts the actual change in `window.event`,
// so both have to be filled in.
SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// Each case starts a backend on an empty folder, changes a setting, runs one quiet frame, then
// delivers the leaving event and looks at the disk.
TEST(SdlSaveOnLeave, EachWayOfLeavingWritesTheStore) {
    test::QuietLog quiet;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    struct Case {
        const char* name;
        SDL_Event event;
    };
    const Case cases[] = {
        {"to the background", AppEvent(SDL_APP_WILLENTERBACKGROUND)},
        {"terminated", AppEvent(SDL_APP_TERMINATING)},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
        {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED)},
        {"quit", AppEvent(SDL_QUIT)},
    };
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("halfway-save-on-leave-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 7 saved by the previous case would otherwise still be there and fail the check that
        // nothing has been written yet.
        fs::remove_all(dir);
        std::string error;
        engine::SdlOptions options;
        options.vsync = false;
        options.prefsFolder = dir;
        auto backend = engine::SdlBackend::Create(options, error);
        ASSERT_NE(backend, nullptr) << error;
        backend->GetScene().Load();
        backend->Prefs().SetInt("currentLevel", 7);
        ASSERT_TRUE(backend->Frame(1.0f / 60.0f));
        EXPECT_NE(engine::PrefsStore::Open(dir).GetInt("currentLevel"), 7) << "nothing asked for a save yet";

        // SDL_PushEvent takes a non-const pointer, so the const case is copied first.
        SDL_Event e = c.event;
        SDL_PushEvent(&e);
        backend->Frame(1.0f / 60.0f);
        // A second store opened on the folder reads what reached the disk, not the backend's
        // memory. This is checked before the backend is destroyed, so a write during destruction
        // could not satisfy it.
        EXPECT_EQ(engine::PrefsStore::Open(dir).GetInt("currentLevel"), 7);
        EXPECT_FALSE(backend->Prefs().IsDirty());
        backend.reset();
    }
    fs::remove_all(dir);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
