/*
 * Registers the animator and particle system classes so that content can create them by name.
 */
#include "platform/anim/AnimClasses.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"

namespace platform {

void RegisterAnimClasses(platform::ClassRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<ParticleSystem>();
}

}  // namespace platform
