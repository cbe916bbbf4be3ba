#pragma once

#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "audio/sound_effects.h"
#include "engine/audio/audio_source.h"
#include "engine/headless/headless_backend.h"
#include "engine/input/input_system.h"
#include "engine/ui/text_label.h"
#include "setup/game_audio.h"

namespace test {

// The game's audio as the scene builds it, on a headless backend whose
// recording output tells what was heard; the two mute hints are labels.
struct GameAudioRig {
    using Voice = engine::RecordingAudioOutput::Voice;

    engine::HeadlessBackend app;
    engine::RecordingAudioOutput& out = app.Audio();
    halfway::GameAudio audio;
    engine::TextLabel* muteText = nullptr;
    engine::TextLabel* titleMuteText = nullptr;
    engine::InputDevice* keyboard = nullptr;

    GameAudioRig() {
        engine::Scene& scene = app.GetScene();
        scene.Build([&] {
            audio = halfway::BuildGameAudio(scene);
            muteText = &scene.CreateObject("MuteText").AddComponent<engine::TextLabel>();
            titleMuteText = &scene.CreateObject("TitleMuteText").AddComponent<engine::TextLabel>();
            muteText->text = "scene text";
            titleMuteText->text = "scene title text";
            audio.audioManager->muteText = muteText;
            audio.audioManager->muteTextTitleScreen = titleMuteText;
        });
        keyboard = &scene.Input().AddDevice(engine::DeviceLayout::Keyboard);
        app.Step();
    }

    halfway::AudioManager& Manager() { return *audio.audioManager; }
    engine::AudioSource& Music() { return *Manager().musicSource; }
    const Voice& MusicVoice() {
        const Voice* v = out.Last("music");
        EXPECT_NE(v, nullptr);
        return *v;
    }
    // A press and a release of M, a frame each.
    void PressM() {
        app.GetScene().Input().SetButton(*keyboard, "m", true);
        app.Step();
        app.GetScene().Input().SetButton(*keyboard, "m", false);
        app.Step();
    }
};

}  // namespace test
