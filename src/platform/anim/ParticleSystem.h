#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

// One particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;  // seconds since it was emitted
    float lifetime = 1.0f;
};

// A particle effect: while playing it emits particles from its object's position, which fly,
// fall with `gravity`, change colour and size over their life and die; a drawing pass draws
// them with `sprite`. It runs on game time, so it stands still while the time scale is 0.
//
//   state     Play()                 Pause()          Stop()
//   stopped   playing, from the      (stays)          (stays)
//             start of its duration
//   playing   (stays)                paused           stopped
//   paused    playing, resumed       (stays)          stopped
//
// Paused freezes everything; stopped ends emission while the particles in flight live out
// their lifetime (Clear removes them). A non-looping effect stops by itself once its duration
// is over and its last particle has died. Enabling it plays it when playOnAwake is set;
// disabling it stops and clears it. Emission is seeded, so runs repeat exactly.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.0f;       // seconds of one emission cycle
    float emissionRate = 10.0f;  // particles per second while emitting
    int32_t maxParticles = 1000;
    float startLifetime = 1.0f;  // seconds
    float startSpeed = 1.0f;     // world units per second
    float startSize = 0.1f;      // world units, at birth...
    float endSize = 0.1f;        // ...and at death
    Color startColor = Color::White();
    Color endColor = Color::White();
    // Particles leave within spreadAngle degrees around `direction` (in the object's space).
    glm::vec2 direction{0.0f, 1.0f};
    float spreadAngle = 360.0f;
    glm::vec2 gravity{0.0f};  // world units per second squared
    int32_t seed = 1;
    Ref<Sprite> sprite;
    int32_t sortingOrder = 0;

    void Play();
    void Pause();
    void Stop();
    void Clear() { particles_.clear(); }

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    // Playing, paused, or still with particles in flight.
    bool IsAlive() const { return state_ != State::Stopped || !particles_.empty(); }

    const std::vector<Particle>& GetParticles() const { return particles_; }
    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(ClassBuilder<ParticleSystem>& c) {
        c.Name("ParticleSystem").Base<Component>();
        c.Field<&ParticleSystem::playOnAwake>("playOnAwake");
        c.Field<&ParticleSystem::loop>("loop");
        c.Field<&ParticleSystem::duration>("duration");
        c.Field<&ParticleSystem::emissionRate>("emissionRate");
        c.Field<&ParticleSystem::maxParticles>("maxParticles");
        c.Field<&ParticleSystem::startLifetime>("startLifetime");
        c.Field<&ParticleSystem::startSpeed>("startSpeed");
        c.Field<&ParticleSystem::startSize>("startSize");
        c.Field<&ParticleSystem::endSize>("endSize");
        c.Field<&ParticleSystem::startColor>("startColor");
        c.Field<&ParticleSystem::endColor>("endColor");
        c.Field<&ParticleSystem::direction>("direction");
        c.Field<&ParticleSystem::spreadAngle>("spreadAngle");
        c.Field<&ParticleSystem::gravity>("gravity");
        c.Field<&ParticleSystem::seed>("seed");
        c.Field<&ParticleSystem::sprite>("sprite");
        c.Field<&ParticleSystem::sortingOrder>("sortingOrder");
        c.Method<&ParticleSystem::Play>("Play");
        c.Method<&ParticleSystem::Pause>("Pause");
        c.Method<&ParticleSystem::Stop>("Stop");
    }

private:
    enum class State { Stopped, Playing, Paused };

    void Simulate(float seconds);
    void Emit(float seconds);
    float Progress(const Particle& particle) const;

    State state_ = State::Stopped;
    float emittingFor_ = 0.0f;  // seconds into the current emission
    float owed_ = 0.0f;         // fraction of a particle carried to the next frame
    std::minstd_rand random_;
    std::vector<Particle> particles_;
};

}  // namespace platform
