#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/game_types.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace halfway {

// A named set of interchangeable clips, one picked at random each time it is
// played. The pack's name is the sound's name.
class SoundPack {
public:
    std::string name;
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;
    // Only for auditioning the pack while authoring.
    Ref<engine::AudioSource> previewSource;

    explicit SoundPack(std::string packName = {}) : name(std::move(packName)) {}
    SoundPack(const SoundPack&) = delete;
    SoundPack& operator=(const SoundPack&) = delete;
    // Unloading the pack takes its preview source with it, at once.
    ~SoundPack();

    // A random clip. An empty pack is logged and then throws, as every empty
    // pick does, so nothing plays.
    std::shared_ptr<const engine::AudioClip> GetClip() const;
    // Plays the first clip on the preview source.
    void PreviewAudioClip();
};

}  // namespace halfway
