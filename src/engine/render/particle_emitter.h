#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

// A simple particle system in the world: while playing it emits `rate`
// particles a second (plus `burst` at once when it starts) from a box around
// its object; each flies with a random velocity, falls with gravity, shrinks
// and fades over its life. Stop ends emission; live particles finish.
class ParticleEmitter : public Component {
public:
    static constexpr std::string_view kTypeName = "ParticleEmitter";

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float life = 1.0f;
        float size = 0.2f;
        float spin = 0.0f;
        float angle = 0.0f;
        Color color;
    };

    std::string image;  // sprite of one particle
    std::vector<Color> colors{Color::White()};
    float rate = 0.0f;  // per second while playing
    int burst = 0;      // at once on Play
    Vec2 spawnArea{};   // half extents of the spawn box, world units
    Vec2 velocityMin{-1.0f, 1.0f};
    Vec2 velocityMax{1.0f, 3.0f};
    float gravity = -4.0f;
    float lifeMin = 0.8f;
    float lifeMax = 1.6f;
    float sizeMin = 0.1f;
    float sizeMax = 0.25f;
    float spinMax = 360.0f;  // degrees a second, either way
    int maxParticles = 400;
    int sortingOrder = 100;
    bool looping = true;  // false: Play emits the burst only
    bool playOnAwake = false;
    // A one-off effect removes its object once played and faded.
    bool destroyWhenDone = false;

    void Play();
    void Stop();
    bool IsEmitting() const { return emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Emit(int count);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool played_ = false;
    float owed_ = 0.0f;
};

}  // namespace engine
