/*
 * Keeps the groups in a vector where each names its parent by index, with Master first. Setting a
 * volume clamps it, stores it in decibels and raises the revision; the linear gain is worked out
 * on request by walking up the parents. Exposed parameters are a map from a name to a group index,
 * so SetFloat and GetFloat end in the same group calls. Where asserts are compiled out, bad
 * indices fall back to Master or are ignored.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/log/log.h"

namespace engine {

float DecibelsToGain(float db) {
    // Written as a negated comparison so that NaN, which compares false, also lands on silence.
    if (!(db > AudioMixer::kSilenceDb)) return 0.0f;
    // 20 dB gives 10, 0 dB gives 1 and -20 dB gives 0.1.
    return std::pow(10.0f, db / 20.0f);
}

float GainToDecibels(float gain) {
    if (!(gain > 0.0f)) return AudioMixer::kSilenceDb;
    return std::max(AudioMixer::kSilenceDb, 20.0f * std::log10(gain));
}

// Master's parent of -1 is not a valid group, which is what stops the walk in GroupGain.
AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) { groups_.push_back({"Master", -1, 0.0f}); }

int AudioMixer::AddGroup(std::string name, int parent) {
    assert(ValidGroup(parent) && "a mixer group needs an existing parent");
    assert(FindGroup(name) < 0 && "mixer group names are unique");
    if (!ValidGroup(parent)) parent = kMaster;
    // The parent already exists, so its index is lower than the new one; groups are not removed,
    // so indices stay good.
    groups_.push_back({std::move(name), parent, 0.0f});
    ++revision_;
    return GroupCount() - 1;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (int i = 0; i < GroupCount(); ++i) {
        if (groups_[static_cast<std::size_t>(i)].name == name) return i;
    }
    return -1;
}

const std::string& AudioMixer::GroupName(int group) const {
    assert(ValidGroup(group));
    return groups_[static_cast<std::size_t>(ValidGroup(group) ? group : kMaster)].name;
}

int AudioMixer::GroupParent(int group) const {
    return ValidGroup(group) ? groups_[static_cast<std::size_t>(group)].parent : -1;
}

void AudioMixer::SetGroupVolume(int group, float db) {
    assert(ValidGroup(group) && "no such mixer group");
    if (!ValidGroup(group)) return;
    groups_[static_cast<std::size_t>(group)].volumeDb =
        std::isnan(db) ? kSilenceDb : std::clamp(db, kSilenceDb, kMaxDb);
    ++revision_;
}

float AudioMixer::GroupVolume(int group) const {
    return ValidGroup(group) ? groups_[static_cast<std::size_t>(group)].volumeDb : 0.0f;
}

float AudioMixer::GroupGain(int group) const {
    // A group at -20 dB under a Master at -20 dB gives 0.1 × 0.1 = 0.01; one silent group on the
    // way up makes the result 0. An invalid group skips the loop and gives 1.
    float gain = 1.0f;
    // Parents always come before their children, so this walk ends.
    for (int g = group; ValidGroup(g); g = groups_[static_cast<std::size_t>(g)].parent) {
        gain *= DecibelsToGain(groups_[static_cast<std::size_t>(g)].volumeDb);
    }
    return gain;
}

void AudioMixer::ExposeVolume(std::string parameter, int group) {
    assert(ValidGroup(group) && "no such mixer group");
    // Exposing a name again points it at the new group.
    if (ValidGroup(group)) exposed_[std::move(parameter)] = group;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
    const auto it = exposed_.find(parameter);
    if (it == exposed_.end()) {
        Log::Error("Mixer {0} has no exposed parameter {1}; expose it with ExposeVolume or fix the name.", name_,
                   parameter);
        return false;
    }
    SetGroupVolume(it->second, db);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
    const auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    // This is the clamped value: after setting 30, it reads 20. An unknown name leaves `db`
    // untouched.
    db = GroupVolume(it->second);
    return true;
}

AudioMixerGroup MixerGroup(std::shared_ptr<const AudioMixer> mixer, std::string_view name) {
    assert(mixer && "MixerGroup needs a mixer");
    const int group = mixer ? mixer->FindGroup(name) : -1;
    assert(group >= 0 && "the mixer has no group of that name");
    // With no mixer the result is an empty AudioMixerGroup, which plays at full gain.
    return {std::move(mixer), group < 0 ? AudioMixer::kMaster : group};
}

}  // namespace engine
