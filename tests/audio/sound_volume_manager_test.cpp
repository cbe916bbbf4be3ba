/*
 * Checks how a volume control carries one value between the preference store, its sliders and a
 * decibel parameter of the mixer. Each VolumeScene sets up a mixer, a manager and one or two fake
 * sliders, and the first Step makes the manager read the store or fall back to a default. After
 * that, dragging a slider writes both store and mixer, while muting touches the mixer only. Stored
 * and slider values are linear from 0 to 1; mixer values are decibels.
 */
#include "audio/sound_volume_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "audio/volume_managers.h"
#include "audio/volume_slider_binding.h"
#include "engine/audio/audio_mixer.h"
#include "engine/headless/headless_backend.h"

using halfway::SoundVolumeManager;

namespace {

// A slider of the UI's shape: a clamped value, and listeners told of every
// change a player makes (none for a move to the value it already has).
class FakeSlider : public engine::Component {
public:
    struct Event {
        std::vector<std::function<void(float)>> listeners;
        void AddListener(std::function<void(float)> listener) { listeners.push_back(std::move(listener)); }
    };

    float value = 0.5f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Event onValueChanged;

    // Clamps to the range and tells no listener, so a value can be shown without being taken for a
    // player's move.
    void SetValueWithoutNotify(float v) { value = std::clamp(v, minValue, maxValue); }
    void Drag(float v) {
        const float old = value;
        SetValueWithoutNotify(v);
        // Compared after clamping: a drag to 1.5 from 1.0 ends at 1.0 and tells nobody. Listeners
        // are given the clamped value, not the requested one.
        if (value == old) return;
        for (auto& l : onValueChanged.listeners) l(value);
    }
};

// One volume control on a mixer that exposes the three keys the game uses.
struct VolumeScene {
    engine::HeadlessBackend app;
    std::shared_ptr<engine::AudioMixer> mixer = std::make_shared<engine::AudioMixer>("Mixer");
    SoundVolumeManager* manager = nullptr;
    FakeSlider* slider = nullptr;
    FakeSlider* webSlider = nullptr;

    explicit VolumeScene(const char* key, bool withWebSlider = false) {
        mixer->ExposeVolume("_Vol", engine::AudioMixer::kMaster);
        mixer->ExposeVolume("sfx_vol", mixer->AddGroup("SFX"));
        mixer->ExposeVolume("music_vol", mixer->AddGroup("Music"));
        engine::Scene& scene = app.GetScene();
        scene.Build([&] {
            engine::SceneObject& menu = scene.CreateObject("Menu");
            // One class serves for all three keys, as its key is overwritten below. The defaults
            // of 0.7 and 0.8 tested later therefore follow the key, not the class.
            manager = &menu.AddComponent<halfway::SFXVolumeManager>();
            manager->mixer = mixer;
            manager->exposedValueString = key;
            slider = &scene.CreateObject("Slider", &menu).AddComponent<FakeSlider>();
            halfway::BindVolumeSlider(*manager, *slider);
            if (withWebSlider) {
                webSlider = &scene.CreateObject("WebSlider", &menu).AddComponent<FakeSlider>();
                halfway::BindVolumeSlider(*manager, *webSlider, true);
            }
        });
    }
    float Db(const char* key) const {
        // An unlikely start value: if the key is not exposed, the caller's comparison fails too
        // instead of passing on a plausible 0 dB.
        float db = 123.0f;
        EXPECT_TRUE(mixer->GetFloat(key, db));
        return db;
    }
};

}  // namespace

TEST(SoundVolumeManager, AFirstRunWritesItsDefaultToStoreAndMixerButLeavesTheSlider) {
    struct Case {
        const char* key;
        float volume;
        float db;
    };
    // The decibels are 20 * log10(volume): 0.7 gives -3.098 and 0.8 gives -1.938.
    for (const Case c :
         {Case{"sfx_vol", 0.7f, -3.098f}, Case{"_Vol", 0.8f, -1.938f}, Case{"music_vol", 0.8f, -1.938f}}) {
        SCOPED_TRACE(c.key);
        VolumeScene s(c.key);
        EXPECT_FALSE(s.app.Prefs().HasKey(c.key));
        s.app.Step();
        EXPECT_FLOAT_EQ(s.app.Prefs().GetFloat(c.key), c.volume);
        EXPECT_NEAR(s.Db(c.key), c.db, 1e-3f);
        EXPECT_FLOAT_EQ(s.slider->value, 0.5f) << "the slider keeps its place in the layout";
    }
}

TEST(SoundVolumeManager, AStoredValueMovesBothSlidersAndReachesTheMixer) {
    for (const float stored : {0.25f, 0.5f}) {  // 0.5 is where the slider already stands
        SCOPED_TRACE(stored);
        VolumeScene s("sfx_vol", true);
        // Written before the first Step, since that is when the manager reads the store.
        s.app.Prefs().SetFloat("sfx_vol", stored);
        s.app.Step();
        EXPECT_FLOAT_EQ(s.slider->value, stored);
        EXPECT_FLOAT_EQ(s.webSlider->value, stored);
        // 0.25 comes to about -12.04 dB and 0.5 to about -6.02 dB. The second must reach the mixer
        // although the sliders do not move.
        EXPECT_NEAR(s.Db("sfx_vol"), 20.0f * std::log10(stored), 1e-4f);
        EXPECT_FLOAT_EQ(s.app.Prefs().GetFloat("sfx_vol"), stored);
        EXPECT_NEAR(s.Db("_Vol"), 0.0f, 1e-6f) << "other parameters are untouched";
    }
    VolumeScene once("_Vol");
    once.app.Prefs().SetFloat("_Vol", 0.9f);
    once.app.Step();
    once.app.Prefs().SetFloat("_Vol", 0.1f);
    once.app.Step(3);
    EXPECT_FLOAT_EQ(once.slider->value, 0.9f) << "the store is read once, at start";
}

TEST(SoundVolumeManager, MovingTheSliderStoresItAndSetsTwentyLogTenDecibelsFlooredAtSilence) {
    VolumeScene s("music_vol");
    s.app.Step();
    struct Case {
        float slider;
        float db;
    };
    // Each value differs from the one before, starting from the slider's 0.5, because Drag reports
    // nothing when the value stays. At 0 the logarithm has no finite value, so the floor of -80 dB
    // applies.
    for (const Case c : {Case{1.0f, 0.0f}, Case{0.5f, -6.0206f}, Case{0.1f, -20.0f}, Case{0.0f, -80.0f}}) {
        s.slider->Drag(c.slider);
        EXPECT_NEAR(s.Db("music_vol"), c.db, 1e-3f) << c.slider;
        EXPECT_FLOAT_EQ(s.app.Prefs().GetFloat("music_vol"), c.slider);
    }
    // Plain conversion of -80 dB would give a gain of 0.0001, so an exact 0 shows that the mixer
    // treats its floor as full silence.
    EXPECT_EQ(s.mixer->GroupGain(s.mixer->FindGroup("Music")), 0.0f) << "a slider at 0 is silence";
}

TEST(SoundVolumeManager, MuteSilencesAndUnmuteRestoresCurrentVolumeNotTheSlider) {
    VolumeScene s("sfx_vol");
    s.app.Step();
    s.slider->Drag(0.5f);
    s.slider->Drag(0.3f);
    s.manager->SetMute(true);
    EXPECT_FLOAT_EQ(s.Db("sfx_vol"), -80.0f);
    s.manager->SetMute(false);
    // Slider 0.3 would be about -10.46 dB. Getting 0 dB shows that dragging leaves currentVolume
    // at its initial 0, and that unmuting reads that field.
    EXPECT_FLOAT_EQ(s.Db("sfx_vol"), 0.0f);
    // This field is in decibels and reaches the mixer unconverted, unlike the linear slider
    // values.
    s.manager->currentVolume = -12.0f;
    s.manager->SetMute(false);
    EXPECT_FLOAT_EQ(s.Db("sfx_vol"), -12.0f);
    EXPECT_FLOAT_EQ(s.app.Prefs().GetFloat("sfx_vol"), 0.3f) << "muting stores nothing";
}

TEST(SoundVolumeManager, WithoutSlidersOrMixerAStartStillStoresTheDefault) {
    engine::HeadlessBackend app;
    auto& manager = app.GetScene().CreateObject("Volume").AddComponent<halfway::GlobalVolumeManager>();
    EXPECT_EQ(manager.exposedValueString, "_Vol");
    EXPECT_EQ(manager.currentVolume, 0.0f);
    app.Step();
    EXPECT_FLOAT_EQ(app.Prefs().GetFloat("_Vol"), 0.8f);
    app.Prefs().SetFloat("_Vol", 0.4f);
    auto& later = app.GetScene().CreateObject("Volume 2").AddComponent<halfway::MusicVolumeManager>();
    app.Step();
    // Only _Vol was set to 0.4, so reading 0.4 through the later manager's own key shows that both
    // managers start out on the same key.
    EXPECT_FLOAT_EQ(app.Prefs().GetFloat(later.exposedValueString), 0.4f) << "nothing to move, nothing written";
}
