/*
 * Runs a particle effect frame by frame: each Update moves and ages the living particles, then
 * emits new ones if the effect is playing. Emission time and the owed fraction carry over between
 * frames and are reset when Play starts from stopped. Colour and size are not stored per particle
 * but computed from age on request.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace platform {

void ParticleSystem::Play() {
    // Resuming from pause skips this, so the emission clock and random sequence continue where
    // they were.
    if (state_ == State::Stopped) {
        emittingFor_ = 0.0f;
        owed_ = 0.0f;
        random_.seed(uint32_t(seed));
    }
    state_ = State::Playing;
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) {
        state_ = State::Paused;
    }
}

void ParticleSystem::Stop() {
    state_ = State::Stopped;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    if (state_ == State::Paused) {
        return;
    }
    const float dt = float(GetWorld().Time().deltaTime);
    // Moving before emitting leaves new particles at the origin with age 0 until the next Update.
    Simulate(dt);
    if (state_ == State::Playing) {
        Emit(dt);
        if (!loop && emittingFor_ >= duration && particles_.empty()) {
            state_ = State::Stopped;
        }
    }
}

void ParticleSystem::Simulate(float seconds) {
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity changes before position, so gravity already affects this frame's movement.
        p.velocity += glm::vec3(gravity, 0.0f) * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Emit(float seconds) {
    float emitting = seconds;
    if (!loop) {
        // With duration 5, 4.9 seconds elapsed and a 0.25 second frame, only the last 0.1 seconds
        // emit.
        emitting = std::clamp(duration - emittingFor_, 0.0f, seconds);
    }
    emittingFor_ += seconds;
    owed_ += std::max(emissionRate, 0.0f) * emitting;
    // At 10 per second, a 0.25 second frame owes 2.5: two are due and 0.5 carries over, so the
    // next such frame has three.
    const int due = int(owed_);
    owed_ -= float(due);

    const Transform& t = GetTransform();
    const glm::vec3 origin = t.GetPosition();
    const glm::quat rotation = t.GetRotation();
    const float base = std::atan2(direction.y, direction.x);
    const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 360.0f));
    std::uniform_real_distribution<float> angle(base - spread * 0.5f, base + spread * 0.5f);
    // Particles due beyond maxParticles are dropped, not postponed, since owed_ has already been
    // reduced.
    for (int i = 0; i < due && int(particles_.size()) < maxParticles; ++i) {
        const float a = angle(random_);
        const glm::vec3 heading = rotation * glm::vec3(std::cos(a), std::sin(a), 0.0f);
        particles_.push_back({origin, heading * startSpeed, 0.0f, std::max(startLifetime, 0.0f)});
    }
}

float ParticleSystem::Progress(const Particle& particle) const {
    // A zero lifetime counts as fully aged, which avoids dividing by zero.
    return particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f)
                                    : 1.0f;
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    const float t = Progress(particle);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(startColor.r, endColor.r), mix(startColor.g, endColor.g),
            mix(startColor.b, endColor.b), mix(startColor.a, endColor.a)};
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    return startSize + (endSize - startSize) * Progress(particle);
}

}  // namespace platform
