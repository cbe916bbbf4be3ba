/*
 * Simulates particles in world space: Play releases the burst and arms steady emission, and Update
 * then ages, moves and removes particles before adding new ones. Stop only ends emission, so those
 * already flying live out their time.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>

#include "engine/scene/clock.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr int kSteps = 10000;

float Between(float a, float b) { return a + (b - a) * static_cast<float>(Random::Range(kSteps)) / kSteps; }

}  // namespace

void ParticleEmitter::Start() {
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    played_ = true;
    // Without looping, Update never emits, and only waits for the burst to fade.
    emitting_ = looping;
    owed_ = 0.0f;
    Emit(burst);
}

void ParticleEmitter::Stop() { emitting_ = false; }

void ParticleEmitter::Emit(int count) {
    if (!HasOwner()) return;
    const Vec2 origin = Owner().WorldPosition().xy();
    // Particles refused at the cap are dropped, not owed for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = origin + Vec2{Between(-spawnArea.x, spawnArea.x), Between(-spawnArea.y, spawnArea.y)};
        p.velocity = {Between(velocityMin.x, velocityMax.x), Between(velocityMin.y, velocityMax.y)};
        p.life = Between(lifeMin, lifeMax);
        p.size = Between(sizeMin, sizeMax);
        p.spin = Between(-spinMax, spinMax);
        p.color = colors.empty() ? Color::White()
                                 : colors[static_cast<std::size_t>(Random::Range(static_cast<int>(colors.size())))];
        particles_.push_back(p);
    }
}

void ParticleEmitter::Update() {
    const float dt = Time().DeltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
        particles_.end());
    if (!emitting_) {
        // played_ keeps an emitter that has not been played yet from destroying its object.
        if (destroyWhenDone && played_ && particles_.empty()) GetScene().Destroy(Owner());
        return;
    }
    // The fraction carries over: at 30 a second and 0.05 s frames, 1.5 emits 1, then 2.0 emits 2.
    owed_ += rate * dt;
    const int now = static_cast<int>(owed_);
    owed_ -= static_cast<float>(now);
    Emit(now);
}

}  // namespace engine
