// The game in a web page. The page loads this with the levels and art in
// its data pack, mounts the saved progress, and starts the game on the
// player's first tap or key (a page may only make sound after one).
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/web_editor.h"
#include "app/web_state.h"
#include "audio/game_sounds.h"
#include "board/game_context.h"
#include "editor/editor_watch.h"
#include "engine/audio/audio_clip.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/web/web_audio.h"
#include "engine/web/web_backend.h"
#include "engine/web/web_canvas.h"
#include "engine/web/web_clip_worker.h"
#include "engine/web/web_painter.h"
#include "engine/web/web_storage.h"
#include "flow/level_controller.h"
#include "level_format/level_file.h"
#include "level_format/level_list.h"
#include "presentation/hide_show_rect_transform.h"
#include "setup/game_scene.h"
#include "setup/single_level_scene.h"
#include "sim/board_search.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kClipWorker = "halfway_sounds.js";

struct Game {
    std::vector<halfway::LevelData> levels;
    std::unique_ptr<engine::WebBackend> backend;
    std::unique_ptr<halfway::sim::BoardSearch> warmSearch;  // the first level's, under way (see WarmFirstLevel)
    bool startAsked = false;
    bool started = false;
    std::string state;  // the last answer of halfway_state, kept for the caller to read
};

Game& TheGame() {
    static Game game;
    return game;
}

// clang-format off
EM_JS(void, halfway_page_ready, (), {
    if (Module.onGameReady) Module.onGameReady();
});

EM_JS(void, halfway_page_failed, (const char* message), {
    if (Module.onGameFailed) Module.onGameFailed(UTF8ToString(message));
});
// clang-format on

bool LoadLevels(std::vector<halfway::LevelData>& out, std::string& error) {
    const halfway::LevelListResult list = halfway::LoadLevelList("/levels/levels.txt");
    if (!list) {
        error = list.error;
        return false;
    }
    for (const halfway::LevelListEntry& entry : list.levels) {
        const halfway::LevelLoadResult level = halfway::LoadLevelFile(entry.path);
        if (!level) {
            error = level.error;
            return false;
        }
        out.push_back(*level.level);
    }
    return true;
}

void StartIfReady() {
    Game& game = TheGame();
    if (!game.backend || !game.startAsked || game.started) return;
    game.started = true;
    game.backend->Run();
}

void Fail(const std::string& message) {
    engine::Log::Error("{0}", message);
    halfway_page_failed(message.c_str());
}

// While "tap to start" shows, the title's first frame is made behind it, in
// tasks of their own so a tap right away is not held up: the art decodes,
// the scene's first frame runs (its components start, its texts are laid out;
// nothing is heard before the tap) and the art is rasterised over a few
// repaints. The tap then shows a title already drawn.
constexpr int kWarmRepaints = 12;
constexpr int kWarmRepaintMs = 40;

void WarmRepaint(void* left) {
    Game& game = TheGame();
    const auto remaining = reinterpret_cast<std::intptr_t>(left);
    if (!game.backend || game.started || remaining <= 0) return;
    if (engine::WebPainter::ImagesPending() == 0) game.backend->Repaint();
    emscripten_set_timeout(WarmRepaint, kWarmRepaintMs, reinterpret_cast<void*>(remaining - 1));
}

// The browser compiles the game's code function by function as it is first
// called, and starting a level, a hand's first move and the meeting each
// call much of it for the first time: on a phone tens of milliseconds, all
// in one frame. So while "tap to start" shows, the first level is built in a
// scene of its own (its store in memory, its sound silent), its solution
// found and played through to the meeting, and the scene thrown away. Its
// art at the sizes it was drawn (the board, the arms, the hands) is made
// meanwhile, in the title's quiet frames and as the level slides in: on a
// phone, making it as the board slid in took half of each of those frames.
// Again when the canvas changes size, until the level is in play.
//
// Level 0's search takes under 1 500 tries; a first level too hard to
// search in this many (a task too long for a phone) is built and drawn but
// not played through.
constexpr std::size_t kWarmSolveTries = 5000;
constexpr float kMidMove = 0.1f;

// The title, or a level sliding in; not the editor, where someone is always at work.
bool LevelNotInPlay() {
    const engine::Scene& scene = TheGame().backend->GetScene();
    return scene.FirstComponent<halfway::LevelController>() &&
           !halfway::GameContext::Of(scene).levelController.levelFullyLoaded;
}

bool FirstLevelAhead() { return !TheGame().started || LevelNotInPlay(); }

// In tasks of their own, of about 10 ms each, as the search and the scene
// after it are each some frames' work on a phone: a tap, or the title's
// frames if the player tapped at once, are not held up.
constexpr std::size_t kWarmTriesAStep = 50;

void WarmFirstLevel(void*) {
    Game& game = TheGame();
    if (!game.backend || game.levels.empty()) return;
    if (!game.warmSearch)
        game.warmSearch =
            std::make_unique<halfway::sim::BoardSearch>(game.levels.front(), halfway::sim::SolveOptions{});
    halfway::sim::BoardSearch& search = *game.warmSearch;
    const double began = emscripten_performance_now();
    while (!search.Advance(kWarmTriesAStep) && search.TriesRun() < kWarmSolveTries) {
        if (emscripten_performance_now() - began < engine::WebBackend::kTaskSliceMs) continue;
        emscripten_set_timeout(WarmFirstLevel, 0, nullptr);
        return;
    }
    const std::vector<halfway::sim::SolveStep> steps =
        search.Done() ? search.Result().steps : std::vector<halfway::sim::SolveStep>{};
    game.warmSearch.reset();
    // The board as it has come in, just before the first step; each hand's
    // first step, mid-move (a moving hand is drawn larger) and settled (its
    // first arm); then the hands met.
    using Player = halfway::editor::SolutionPlayer;
    const auto stepAt = [](std::size_t i) {
        return Player::kFirstStepAfter + static_cast<float>(i) * Player::kSettleSeconds;
    };
    std::vector<float> moments{stepAt(0) - 0.05f};
    for (const bool left : {true, false}) {
        const auto first = std::find_if(steps.begin(), steps.end(), [left](const auto& s) { return s.left == left; });
        if (first == steps.end()) continue;
        const auto at = stepAt(static_cast<std::size_t>(first - steps.begin()));
        moments.insert(moments.end(), {at + kMidMove, at + Player::kSettleSeconds - 0.05f});
    }
    if (!steps.empty()) moments.push_back(stepAt(steps.size()));
    std::sort(moments.begin(), moments.end());
    game.backend->PrepareArtOf(
        [steps](engine::Scene& s) {
            halfway::BuildSingleLevelScene(s, TheGame().levels.front());
            s.Build([&] {
                s.CreateObject("SolutionPlayer").AddComponent<halfway::editor::SolutionPlayer>().steps = steps;
            });
        },
        std::move(moments), FirstLevelAhead);
}

void WarmUp(void*) {
    Game& game = TheGame();
    if (!game.backend || game.started) return;
    game.backend->LoadAllImages();
    game.backend->Frame(1.0f / 60.0f);
    emscripten_set_timeout(WarmFirstLevel, 0, nullptr);
    emscripten_set_timeout(WarmRepaint, kWarmRepaintMs, reinterpret_cast<void*>(std::intptr_t{kWarmRepaints}));
}

void OnPrefsMounted() {
    Game& game = TheGame();
    engine::WebOptions options;
    options.canvas = kCanvas;
    options.prefsFolder = "/prefs";
    options.clipWorker = kClipWorker;
    std::string error;
    game.backend = engine::WebBackend::Create(options, error);
    if (!game.backend) return Fail(error);
    // The music is made in the worker while the player reads "tap to start";
    // without a worker it waits until it first plays.
    const halfway::GameSounds& sounds = halfway::GameSounds::Shared();
    sounds.music->TryRenderInBackground();
    // Then the effects, which would otherwise be made on the main thread when
    // first played: the level's opening woosh alone holds up that frame by
    // tens of milliseconds on a phone. One asked for before the worker has
    // it is made here as before. Each is then copied into the browser's
    // buffer in a quiet frame of the title, not in the frame that first plays it.
    if (const auto& woosh = sounds.Sfx(halfway::SFX::woosh)) woosh->TryRenderInBackground();
    for (const auto& effect : sounds.sfx) {
        if (!effect) continue;
        effect->TryRenderInBackground();
        game.backend->Audio().PrepareClip(effect);
    }
    const auto gameBuilder = [](engine::Scene& s) { halfway::BuildGameScene(s, TheGame().levels); };
    game.backend->SetUnhurriedWhile(LevelNotInPlay);
    game.backend->GetScene().SetBuilder(gameBuilder);
    halfway::app::UseEditorInBrowser("/prefs", gameBuilder);
    halfway::app::OpenLinkedLevel(game.backend->GetScene(), gameBuilder);
    // Built while the player reads "tap to start", so the tap goes straight
    // to the title. Nothing in it runs, nor is heard, before the first frame.
    game.backend->GetScene().Load();
    halfway_page_ready();
    emscripten_set_timeout(WarmUp, 0, nullptr);
    StartIfReady();
}

}  // namespace

extern "C" {

// The player's first tap or key: sound may start, and so does the game.
EMSCRIPTEN_KEEPALIVE void halfway_start() {
    Game& game = TheGame();
    game.startAsked = true;
    if (game.backend) game.backend->ResumeAudio();
    StartIfReady();
}

// The game's state as JSON, for the page's tests; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* halfway_state() {
    Game& game = TheGame();
    if (!game.backend || !game.started) {
        game.state = nlohmann::json{{"screen", game.backend ? "ready" : "loading"}}.dump();
        return game.state.c_str();
    }
    const engine::CanvasGeometry canvas = engine::ReadCanvasGeometry();
    const float cssPerPixel = canvas.width > 0.0 ? static_cast<float>(canvas.cssWidth / canvas.width) : 1.0f;
    nlohmann::json state =
        halfway::app::WebStateJson(game.backend->GetScene(), cssPerPixel, static_cast<float>(canvas.height));
    state["frames"] = game.backend->FramesRun();
    state["imagesPending"] = engine::WebPainter::ImagesPending();
    state["rastersMade"] = engine::WebPainter::RastersMade();
    const engine::WebClipWorker* worker = game.backend->ClipWorker();
    state["sound"] = {{"workerRunning", worker && worker->Running()},
                      {"fromWorker", worker ? worker->Finished() : 0},
                      {"waitingVoices", game.backend->Audio().WaitingVoiceCount()},
                      {"preparingClips", game.backend->Audio().PreparingClipCount()},
                      {"clipsInBuffers", game.backend->Audio().UploadedClipCount()},
                      {"musicReady", halfway::GameSounds::Shared().music->SamplesReady()}};
    state["canvas"] = {{"width", static_cast<int>(canvas.width)},
                       {"height", static_cast<int>(canvas.height)},
                       {"cssWidth", canvas.cssWidth},
                       {"cssHeight", canvas.cssHeight}};
    game.state = state.dump();
    return game.state.c_str();
}

// Milliseconds of the game's own work per frame over the last frames, from
// the `since`th frame on (as halfway_state counts them; 0 when left out).
EMSCRIPTEN_KEEPALIVE const char* halfway_frame_stats(int since) {
    Game& game = TheGame();
    engine::FrameTimes times;
    if (game.backend) times = game.backend->RecentFrameTimes(since);
    game.state = nlohmann::json{{"frames", times.frames}, {"mean", times.mean},   {"median", times.median},
                                {"p95", times.p95},       {"worst", times.worst}, {"worstFrame", times.worstFrame}}
                     .dump();
    return game.state.c_str();
}

// FNV-1a hashes, in hex, of the named clip's samples as the game holds them
// (from the worker, if it made them) and as made afresh here on the main
// thread: they must be equal. Null for no such clip, or one not made yet.
EMSCRIPTEN_KEEPALIVE const char* halfway_clip_hashes(const char* name) {
    const auto hash = [](const std::vector<std::int16_t>& samples) {
        std::uint64_t h = 14695981039346656037ull;
        for (const std::int16_t s : samples) {
            for (const int shift : {0, 8}) {
                h ^= (static_cast<std::uint16_t>(s) >> shift) & 0xffu;
                h *= 1099511628211ull;
            }
        }
        return fmt::format("{:016x}", h);
    };
    Game& game = TheGame();
    const auto held = halfway::GameSounds::Shared().Named(name);
    if (!held || !held->SamplesReady()) return nullptr;
    const auto fresh = halfway::GameSounds::Synthesize().Named(name);
    game.state = nlohmann::json{{"held", hash(held->Samples())}, {"here", hash(fresh->Samples())}}.dump();
    return game.state.c_str();
}

}  // extern "C"

int main() {
    std::string error;
    if (!LoadLevels(TheGame().levels, error)) {
        Fail(error);
        return 0;
    }
    // The page stays alive after main returns; the game goes on in its frames.
    engine::web::MountPersistentFolder("/prefs", OnPrefsMounted);
    return 0;
}
