#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// 10^(dB/20); kSilenceDb or below (and NaN) is silence.
float DecibelsToGain(float db);
// 20·log10(gain), floored at kSilenceDb.
float GainToDecibels(float gain);

// A tree of groups that sources play through, each with its own volume in
// decibels; a group is heard at the product of its own gain and those of the
// groups above it, up to Master. Volumes are reached by exposed parameter
// names (SetFloat/GetFloat), so a menu can drive a group without knowing it.
class AudioMixer {
public:
    static constexpr float kSilenceDb = -80.0f;
    // The loudest a group can be set to: ten times the gain.
    static constexpr float kMaxDb = 20.0f;
    static constexpr int kMaster = 0;

    explicit AudioMixer(std::string name = "Mixer");

    const std::string& Name() const { return name_; }

    // Group names are unique; an unknown parent or a taken name is a bug.
    int AddGroup(std::string name, int parent = kMaster);
    // -1 when there is none.
    int FindGroup(std::string_view name) const;
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    const std::string& GroupName(int group) const;
    // -1 for Master.
    int GroupParent(int group) const;

    void SetGroupVolume(int group, float db);
    float GroupVolume(int group) const;
    // Linear gain through the whole chain up to Master.
    float GroupGain(int group) const;

    // Lets `parameter` drive the group's volume.
    void ExposeVolume(std::string parameter, int group);
    // False (and a log line) for a name that was never exposed. Values are
    // held within kSilenceDb..kMaxDb, so -inf (a slider at 0) is silence.
    bool SetFloat(std::string_view parameter, float db);
    bool GetFloat(std::string_view parameter, float& db) const;

    // Grows on every change of a volume, so a source can tell its gains are stale.
    std::uint64_t Revision() const { return revision_; }

private:
    struct Group {
        std::string name;
        int parent;
        float volumeDb;
    };

    bool ValidGroup(int group) const { return group >= 0 && group < GroupCount(); }

    std::string name_;
    std::vector<Group> groups_;
    std::map<std::string, int, std::less<>> exposed_;
    std::uint64_t revision_ = 0;
};

// Where a source's sound goes: one group of one mixer. An empty one goes
// straight out at full gain.
struct AudioMixerGroup {
    std::shared_ptr<const AudioMixer> mixer;
    int group = AudioMixer::kMaster;

    float Gain() const { return mixer ? mixer->GroupGain(group) : 1.0f; }
    std::uint64_t Revision() const { return mixer ? mixer->Revision() : 0; }
};

// The named group of `mixer`; a name it does not have is a bug.
AudioMixerGroup MixerGroup(std::shared_ptr<const AudioMixer> mixer, std::string_view name);

}  // namespace engine
