/*
 * Steps a world whose clock advances by a fixed amount each frame, so that particle counts, ages
 * and positions can be worked out by hand and compared with what the particle system reports. The
 * fixture builds each system on a detached object, sets its fields and only then spawns it; the
 * tests drive it with Play, Pause, Stop and Clear and read its particles back. The first tests
 * cover the three states and activation, the later ones emission, motion, lifetime, seeding and
 * the blend of colour and size.
 */
#include <gtest/gtest.h>

#include "platform/anim/ParticleSystem.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// An eighth of a second is exact in binary, so four frames add up to 0.5 s with no rounding and a
// particle's last frame can be predicted exactly.
constexpr double kFrame = 0.125;

class Particles : public ::testing::Test {
protected:
    Particles() : world(std::make_unique<FixedTimeSource>(kFrame)) {}

    // The fields are set before Spawn because play-on-awake acts at the spawn; set later, they
    // would miss the first activation. At 0.125 s a frame, a lifetime of 0.5 s is four frames.
    ParticleSystem& Make(bool playOnAwake = false) {
        GameObject& object = world.CreateDetached("sparkles");
        auto& system = world.AddComponent<ParticleSystem>(object);
        system.playOnAwake = playOnAwake;
        system.emissionRate = 8.0f;  // one particle a frame
        system.startLifetime = 0.5f;
        system.startSpeed = 2.0f;
        world.Spawn(object);
        return system;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
        }
    }

    World world;
};

enum class Call { Play, Pause, Stop };
enum class State { Stopped, Playing, Paused };

// Adds the three flags as 0 or 1 and expects a sum of 1, so a system that claims two states at
// once, or none, fails here.
State StateOf(const ParticleSystem& s) {
    EXPECT_EQ(int(s.IsPlaying()) + int(s.IsPaused()) + int(s.IsStopped()), 1);
    return s.IsPlaying() ? State::Playing : s.IsPaused() ? State::Paused : State::Stopped;
}

TEST_F(Particles, StateFollowsPlayPauseAndStop) {
    struct Row {
        State from;
        Call call;
        State to;
    };
    // All nine pairs of state and call. Pause on a stopped system is the one row where the call
    // does not lead to the state it asks for.
    const Row table[] = {
        {State::Stopped, Call::Play, State::Playing}, {State::Stopped, Call::Pause, State::Stopped},
        {State::Stopped, Call::Stop, State::Stopped}, {State::Playing, Call::Play, State::Playing},
        {State::Playing, Call::Pause, State::Paused}, {State::Playing, Call::Stop, State::Stopped},
        {State::Paused, Call::Play, State::Playing},  {State::Paused, Call::Pause, State::Paused},
        {State::Paused, Call::Stop, State::Stopped},
    };
    for (const Row& row : table) {
        ParticleSystem& s = Make();
        // Paused can only be reached through Playing, as Pause leaves a stopped system stopped, so
        // both kinds of row need Play first.
        if (row.from != State::Stopped) {
            s.Play();
        }
        if (row.from == State::Paused) {
            s.Pause();
        }
        ASSERT_EQ(StateOf(s), row.from);
        switch (row.call) {
            case Call::Play:
                s.Play();
                break;
            case Call::Pause:
                s.Pause();
                break;
            case Call::Stop:
                s.Stop();
                break;
        }
        EXPECT_EQ(StateOf(s), row.to) << "from " << int(row.from) << " call " << int(row.call);
    }
}

TEST_F(Particles, PlayOnAwakeStartsWhenEnabledAndDisablingStopsAndClears) {
    ParticleSystem& s = Make(true);
    EXPECT_TRUE(s.IsPlaying());
    Frames(2);
    EXPECT_FALSE(s.GetParticles().empty());
    // Deactivating also clears the living particles, which Stop alone leaves to live out.
    s.GetGameObject().SetActive(false);
    EXPECT_TRUE(s.IsStopped());
    EXPECT_TRUE(s.GetParticles().empty());
    s.GetGameObject().SetActive(true);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FALSE(Make(false).IsPlaying());
}

TEST_F(Particles, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    ParticleSystem& s = Make();
    s.Play();
    Frames(3);
    EXPECT_EQ(s.GetParticles().size(), 3u);
    Frames(5);  // each lives 4 frames: the count settles at 4
    EXPECT_EQ(s.GetParticles().size(), 4u);
    // Clear comes after the cap is lowered and does not stop emission: three more frames would
    // give 3 particles, and the cap holds them at 2.
    s.maxParticles = 2;
    s.Clear();
    Frames(3);
    EXPECT_EQ(s.GetParticles().size(), 2u);
}

TEST_F(Particles, ParticlesFlyAtStartSpeedFromTheObject) {
    ParticleSystem& s = Make();
    s.GetTransform().SetLocalPosition({5, 5, 0});
    s.spreadAngle = 0.0f;  // straight along direction (0, 1)
    s.gravity = {0, -8};
    s.Play();
    Frames(1);
    ASSERT_EQ(s.GetParticles().size(), 1u);
    // A particle does not move in the frame that emits it, so after one step it is exactly at the
    // object's position.
    EXPECT_EQ(s.GetParticles()[0].position, glm::vec3(5, 5, 0));
    Frames(1);
    // One frame: velocity 2 - 8/8 = 1 upwards, moving 1/8.
    const Particle& p = s.GetParticles()[0];
    // Gravity changes the velocity before the move. Moving first would give 5 + 2 * 0.125 = 5.25
    // instead of 5.125.
    EXPECT_NEAR(p.position.x, 5.0f, 1e-5f);
    EXPECT_NEAR(p.position.y, 5.125f, 1e-5f);
    EXPECT_NEAR(p.velocity.y, 1.0f, 1e-5f);
}

TEST_F(Particles, PauseFreezesAndStopLetsParticlesLiveOut) {
    ParticleSystem& s = Make();
    s.Play();
    Frames(2);
    s.Pause();
    const std::vector<Particle> frozen = s.GetParticles();
    Frames(4);
    ASSERT_EQ(s.GetParticles().size(), frozen.size());
    EXPECT_EQ(s.GetParticles()[0].position, frozen[0].position);
    EXPECT_EQ(s.GetParticles()[0].age, frozen[0].age);

    s.Stop();
    EXPECT_TRUE(s.IsAlive());
    Frames(1);
    EXPECT_EQ(s.GetParticles().size(), 2u);  // nothing new, nothing dead yet
    // The younger particle came in the second frame. Without the paused frames it has now had 1 +
    // 3 = 4 frames, its whole 0.5 s, so both are gone.
    Frames(3);
    EXPECT_TRUE(s.GetParticles().empty());
    EXPECT_FALSE(s.IsAlive());
}

TEST_F(Particles, NonLoopingEffectStopsAfterItsDurationAndLastParticle) {
    ParticleSystem& s = Make();
    s.loop = false;
    s.duration = 0.25f;  // two frames of emission
    s.Play();
    Frames(4);
    EXPECT_EQ(s.GetParticles().size(), 2u);
    // Emission is over after two frames, but the system counts as playing while a particle lives.
    // The second one ends in frame 6, so by frame 7 the system has stopped without a call to Stop.
    EXPECT_TRUE(s.IsPlaying());
    Frames(3);
    EXPECT_TRUE(s.GetParticles().empty());
    EXPECT_TRUE(s.IsStopped());
    s.Play();  // from the start again
    Frames(1);
    EXPECT_EQ(s.GetParticles().size(), 1u);
}

TEST_F(Particles, SameSeedRepeatsTheSameParticles) {
    // a and b keep the default seed and step in the same world, so equal velocities also show that
    // they do not draw from one shared random sequence.
    ParticleSystem& a = Make();
    ParticleSystem& b = Make();
    ParticleSystem& c = Make();
    c.seed = 99;
    for (ParticleSystem* s : {&a, &b, &c}) {
        s->Play();
    }
    Frames(3);
    ASSERT_EQ(a.GetParticles().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(a.GetParticles()[i].velocity, b.GetParticles()[i].velocity);
    }
    EXPECT_NE(a.GetParticles()[0].velocity, c.GetParticles()[0].velocity);
}

TEST_F(Particles, ColourAndSizeChangeOverLife) {
    ParticleSystem& s = Make();
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    s.startSize = 1.0f;
    s.endSize = 3.0f;
    // Made by hand, so no frames are needed. An age of 0.5 in a lifetime of 2 is a quarter: red 1
    // - 0.25 = 0.75, blue 0.25, alpha 0.75 and size 1 + 2 * 0.25 = 1.5.
    Particle p;
    p.lifetime = 2.0f;
    p.age = 0.5f;
    EXPECT_EQ(s.ColorOf(p), (Color{0.75f, 0, 0.25f, 0.75f}));
    EXPECT_FLOAT_EQ(s.SizeOf(p), 1.5f);
}

}  // namespace
