/*
 * Raises the scene's sound events against a sound manager and reads the outcome from the headless
 * audio output, which records the voices with their clip name, loop flag and start gain. Most
 * tests build a ManagerScene from banks of packs, raise PlaySound or PlayMusic on that scene's
 * GameContext, then compare clip names and logged texts. The closing tests work on a bank or a
 * pack alone, with no manager between. Packs and clips are told apart by name, so those strings
 * decide what each test proves.
 */
#include "audio/sound_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "audio/sound_bank.h"
#include "audio/sound_pack.h"
#include "board/game_context.h"
#include "common/quiet_log.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/headless/headless_backend.h"
#include "engine/math/random.h"

using halfway::EnumValue;
using halfway::SoundBank;
using halfway::SoundManager;
using halfway::SoundPack;

namespace {

// The 4800 samples are all zero, so two clips differ by name only, yet none is empty.
std::shared_ptr<const engine::AudioClip> Clip(std::string name) {
    return std::make_shared<const engine::AudioClip>(std::move(name), 1, std::vector<std::int16_t>(4800));
}

// Takes the names by value and moves each into its clip. An empty list gives a pack with no clips,
// which the Hush test relies on.
std::shared_ptr<SoundPack> Pack(std::string name, std::vector<std::string> clips) {
    auto pack = std::make_shared<SoundPack>(std::move(name));
    for (auto& c : clips) pack->audioClips.push_back(Clip(std::move(c)));
    return pack;
}

// Keeps the packs in the order given, which matters because lookups return the first match.
std::shared_ptr<SoundBank> Bank(std::vector<std::shared_ptr<SoundPack>> packs) {
    auto bank = std::make_shared<SoundBank>();
    bank->soundPacks = std::move(packs);
    return bank;
}

// The enum name and number are the same for all values made here, so the name string alone can
// steer a lookup.
EnumValue Value(std::string name) { return {"E_SoundBank", std::move(name), 0}; }

// A sound manager with both sources, in a headless scene.
struct ManagerScene {
    // Declared ahead of the backend, so it is constructed first and destroyed last and spans the
    // scene's whole life.
    test::QuietLog quiet;
    engine::HeadlessBackend app;
    // Must stay below app: members are initialised in declaration order, and this reference is
    // taken from it.
    engine::RecordingAudioOutput& out = app.Audio();
    SoundManager* manager = nullptr;
    engine::AudioSource* sfx = nullptr;
    engine::AudioSource* music = nullptr;

    explicit ManagerScene(std::vector<std::shared_ptr<SoundBank>> banks) {
        engine::Scene& scene = app.GetScene();
        // The callback captures by reference and moves from the constructor's own parameter, so it
        // counts on Build running it once, before the constructor returns.
        scene.Build([&] {
            engine::SceneObject& object = scene.CreateObject("SoundManager");
            sfx = &scene.CreateObject("Sfx", &object).AddComponent<engine::AudioSource>();
            music = &scene.CreateObject("Music", &object).AddComponent<engine::AudioSource>();
            // Set on the music source alone, so the tests can see that one-shots do not loop while
            // music keeps what its source was given.
            music->loop = true;
            manager = &object.AddComponent<SoundManager>();
            manager->soundBanks = std::move(banks);
            manager->sfxSource = sfx;
            manager->musicSource = music;
        });
    }
    // Lists voices still playing, repeats included, in the output's order. A tune that was cut off
    // is missing here, so the music test counts its starts separately.
    std::vector<std::string> PlayingClips() const {
        std::vector<std::string> names;
        for (const auto* v : out.Playing()) names.push_back(v->clip);
        return names;
    }
};

}  // namespace

TEST(SoundManager, EveryBankHoldingThePackPlaysItAsAnOverlappingOneShot) {
    ManagerScene s(
        {Bank({Pack("Jump", {"jump-a"})}), Bank({Pack("Land", {"land"})}), Bank({Pack("Jump", {"jump-b"})})});
    halfway::GameContext::Of(s.app.GetScene()).soundManager.PlaySound.Raise(Value("Jump"));
    EXPECT_EQ(s.PlayingClips(), (std::vector<std::string>{"jump-a", "jump-b"}));
    for (const auto& v : s.out.Voices()) {
        EXPECT_FALSE(v.loop);
        EXPECT_FLOAT_EQ(v.startGain, 1.0f) << "one-shots at volume scale 1";
    }
    // No Step runs between the two raises, so the first pair is still playing: 2 voices plus 2
    // more make 4.
    halfway::GameContext::Of(s.app.GetScene()).soundManager.PlaySound.Raise(Value("Jump"));
    EXPECT_EQ(s.out.Playing().size(), 4u) << "one-shots overlap whatever already plays";
    EXPECT_TRUE(s.quiet.Texts().empty());
}

TEST(SoundManager, ANameNoBankHoldsIsLoggedAndPlaysNothing) {
    ManagerScene s({Bank({Pack("Jump", {"jump"})})});
    halfway::GameContext::Of(s.app.GetScene()).soundManager.PlaySound.Raise(Value("jump"));
    halfway::GameContext::Of(s.app.GetScene()).soundManager.PlayMusic.Raise(Value("Theme"));
    EXPECT_TRUE(s.out.Voices().empty());
    EXPECT_EQ(s.quiet.Texts(), (std::vector<std::string>{"Sound jump not found.", "Sound Theme not found."}))
        << "names match exactly, case included";
}

TEST(SoundManager, AnEmptyPackIsLoggedThenFailsItsPickAndPlaysNothing) {
    ManagerScene s({Bank({Pack("Hush", {})})});
    // The pack itself is found, so the log speaks of missing clips rather than a missing sound,
    // and the exception then travels out through Raise to the caller.
    EXPECT_THROW(
        {
            try {
                halfway::GameContext::Of(s.app.GetScene()).soundManager.PlaySound.Raise(Value("Hush"));
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "List is empty :'(");
                // Rethrown once the text is checked, as EXPECT_THROW would otherwise see no
                // exception and fail.
                throw;
            }
        },
        std::runtime_error);
    EXPECT_TRUE(s.out.Voices().empty());
    EXPECT_EQ(s.quiet.Texts(), std::vector<std::string>{"Hush has no Audio Clips, sort it out."});
}

TEST(SoundManager, PlayMusicStopsTheOldTuneAndTheLastMatchingBankWins) {
    ManagerScene s({Bank({Pack("Theme", {"theme-a"})}), Bank({Pack("Theme", {"theme-b"})})});
    // Started on the source directly, so the manager has to stop a tune it did not start itself.
    s.music->clip = Clip("old");
    s.music->Play();
    // Both banks match: theme-a replaces old, then theme-b replaces theme-a at once, leaving one
    // voice playing.
    halfway::GameContext::Of(s.app.GetScene()).soundManager.PlayMusic.Raise(Value("Theme"));
    EXPECT_EQ(s.PlayingClips(), std::vector<std::string>{"theme-b"});
    EXPECT_EQ(s.music->clip->Name(), "theme-b");
    EXPECT_EQ(s.out.StartCount("theme-a"), 1) << "each matching bank played in turn";
    EXPECT_TRUE(s.out.Last("theme-b")->loop) << "the music source's own settings hold";
}

TEST(SoundManager, GetSoundPackSearchesBanksInOrderAndComplainsOnlyOfNoBanks) {
    // Held here so the result can be compared by identity; the later pack also named Jump would
    // pass a check by name.
    auto first = Pack("Jump", {"a"});
    ManagerScene s({Bank({Pack("Land", {"l"})}), Bank({first}), Bank({Pack("Jump", {"b"})})});
    EXPECT_EQ(s.manager->GetSoundPack(Value("Jump")), first);
    EXPECT_EQ(s.manager->GetSoundPack(Value("Swim")), nullptr);
    EXPECT_TRUE(s.quiet.Texts().empty());

    // Emptied after the scene is built, which shows that the list is read on each call and not
    // copied at start.
    s.manager->soundBanks.clear();
    EXPECT_EQ(s.manager->GetSoundPack(Value("Jump")), nullptr);
    EXPECT_EQ(s.quiet.Texts(), std::vector<std::string>{"No Sound Banks have been added to the Sound Manager"});
    halfway::GameContext::Of(s.app.GetScene()).soundManager.PlaySound.Raise(Value("Jump"));
    EXPECT_EQ(s.quiet.Texts().back(), "Sound Jump not found.") << "playing with no banks is just not found";
}

TEST(SoundManager, ListensOnlyWhileEnabled) {
    ManagerScene s({Bank({Pack("Jump", {"jump"})})});
    s.manager->SetEnabled(false);
    EXPECT_FALSE(halfway::GameContext::Of(s.app.GetScene()).soundManager.PlaySound.HasListeners());
    EXPECT_FALSE(halfway::GameContext::Of(s.app.GetScene()).soundManager.PlayMusic.HasListeners());
    halfway::GameContext::Of(s.app.GetScene()).soundManager.PlaySound.Raise(Value("Jump"));
    EXPECT_TRUE(s.out.Voices().empty());
    // One voice after re-enabling proves two things: the raise made while disabled was not kept
    // for later, and the manager subscribed once, not twice.
    s.manager->SetEnabled(true);
    halfway::GameContext::Of(s.app.GetScene()).soundManager.PlaySound.Raise(Value("Jump"));
    EXPECT_EQ(s.out.Voices().size(), 1u);
}

TEST(SoundBank, FindsTheFirstPackNamedExactlyLikeTheValue) {
    auto early = Pack("Jump", {"a"});
    SoundBank bank;
    EXPECT_EQ(bank.soundBankEnumName, "E_SoundBank");
    EXPECT_EQ(bank.GetTargetAudioSource(), halfway::TargetAudioSource::SFX);
    // The null entry stands before the match, so the search has to step over it to reach early.
    bank.soundPacks = {Pack("Land", {"l"}), nullptr, early, Pack("Jump", {"b"})};
    EXPECT_EQ(bank.GetSound(Value("Jump")), early);
    EXPECT_EQ(bank.GetSound(Value("JUMP")), nullptr);
    EXPECT_EQ(bank.GetSound(Value("Jum")), nullptr);
    bank.targetAudioSource = halfway::TargetAudioSource::MUSIC;
    EXPECT_EQ(bank.GetTargetAudioSource(), halfway::TargetAudioSource::MUSIC);
    // Pins the number as well as the name, so that slipping another enumerator in before MUSIC
    // fails here.
    EXPECT_EQ(static_cast<int>(halfway::TargetAudioSource::MUSIC), 1);
}

TEST(SoundPack, PicksEachClipAtRandomWithEqualChance) {
    // A fixed seed makes the draws repeatable, so the tolerance below cannot fail now and then.
    engine::Random::Seed(1234);
    const auto pack = Pack("Step", {"a", "b", "c"});
    std::map<std::string, int> counts;
    for (int i = 0; i < 3000; ++i) ++counts[pack->GetClip()->Name()];
    ASSERT_EQ(counts.size(), 3u);
    // 3000 draws over 3 clips give 1000 each with a standard deviation near 26, so 120 leaves wide
    // room for chance but still catches a skewed pick.
    for (const auto& [name, n] : counts) EXPECT_NEAR(n, 1000, 120) << name;
    const auto single = Pack("One", {"only"});
    for (int i = 0; i < 20; ++i) EXPECT_EQ(single->GetClip()->Name(), "only");
}

TEST(SoundPack, PreviewsItsFirstClipAndTakesThePreviewSourceWithItWhenUnloaded) {
    engine::HeadlessBackend app;
    engine::AudioSource& preview = app.GetScene().CreateObject("Preview").AddComponent<engine::AudioSource>();
    {
        // The inner block ends the pack's life at a known point, and the checks after it look at
        // what its destructor did.
        SoundPack pack("Step");
        pack.audioClips = {Clip("first"), Clip("second")};
        pack.previewSource = &preview;
        pack.PreviewAudioClip();
        ASSERT_EQ(app.Audio().Voices().size(), 1u);
        EXPECT_EQ(app.Audio().Voices()[0].clip, "first");
    }
    EXPECT_TRUE(preview.IsDestroyed()) << "destroyed at once, with no frame in between";
    EXPECT_TRUE(app.Audio().Playing().empty());
    app.Step();
    EXPECT_NE(app.GetScene().Find("Preview"), nullptr) << "only the source goes, not its object";
}
